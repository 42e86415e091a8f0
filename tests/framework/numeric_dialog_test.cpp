// CNumericDialog: the setup walk (marked statics become numeric edits, combo texts unpacked,
// OK and Cancel gone, caption from a string), the Poke data exchange with its range checks and
// focus, Enter confirming, and the idle tasks kept running at their levels.
#include <gtest/gtest.h>

#include "platform/classlib/data_exchange.h"
#include "tests/framework/framework_test_app.h"
#include "tests/framework/test_classes.h"

using namespace framework_test;

namespace {

constexpr UINT kMarkedDialog = 200;
constexpr UINT kCaptionString = 7002;

// Two 8-bit characters per 16-bit unit, low byte first.
std::wstring Pack(const std::string& text) {
  std::wstring packed;
  for (size_t i = 0; i < text.size(); i += 2) {
    wchar_t unit = static_cast<unsigned char>(text[i]);
    if (i + 1 < text.size()) unit |= static_cast<wchar_t>(static_cast<unsigned char>(text[i + 1]) << 8);
    packed += unit;
  }
  return packed;
}

// The marked dialog with packed combo items, put in while the dialog loads its data.
class MarkedDialog : public CNumericDialog {
 public:
  explicit MarkedDialog(CWnd* parent) : CNumericDialog(kMarkedDialog, parent, kCaptionString, nullptr, nullptr) {}
  void DoDataExchange(CDataExchange* dx) override {
    if (dx->m_bSaveAndValidate) return;
    for (const char* item : {"Kempston", "Cursor  ", "Sinclair"})
      SendDlgItemMessageW(m_hWnd, 1106, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Pack(item).c_str()));
  }
};

std::wstring ClassOf(HWND wnd) {
  wchar_t cls[32] = L"";
  GetClassNameW(wnd, cls, 32);
  return cls;
}

class framework_numeric_dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearSettings();
    Log().clear();
    RecordingContainer::windowsToCreate = 1;
    model = new RecordingModel;
    frame = CreateFrame(model);
    ASSERT_NE(frame, nullptr);
    status = CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, frame->m_hWnd,
                             nullptr, nullptr, nullptr);
    frame->SetStatusBox(status);
  }
  void TearDown() override {
    frame->SetStatusBox(nullptr);
    DestroyFrame(frame, model);
    ClearSettings();
  }
  std::wstring StatusText() const {
    wchar_t text[64] = L"";
    if (SendMessageW(status, CB_GETCOUNT, 0, 0) > 0)
      SendMessageW(status, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
    return text;
  }
  RecordingModel* model = nullptr;
  RecordingFrame* frame = nullptr;
  HWND status = nullptr;
};

}  // namespace

TEST(framework_numeric_dialog_unpack, two_characters_per_unit_low_byte_first) {
  struct Case {
    std::wstring packed;
    std::wstring text;
  } cases[] = {
      {Pack("Hi"), L"Hi"},
      {Pack("abc"), L"abc"},         // odd length: the last high byte is empty
      {Pack("Keys  \t "), L"Keys"},  // trailing white space removed
      {Pack(std::string(80, 'x')), std::wstring(73, L'x')},
      {L"", L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CNumericDialog::UnpackComboText(c.packed), c.text) << testing::PrintToString(c.text);
}

TEST_F(framework_numeric_dialog, setup_turns_marked_statics_into_numeric_edits) {
  MarkedDialog dialog(frame);
  bool inspected = false;
  frame->onIdle = [&](int) {
    if (inspected) return 0;
    inspected = true;
    HWND d = dialog.m_hWnd;
    EXPECT_EQ(GetDlgItem(d, IDOK), nullptr);
    EXPECT_EQ(dialog.GetWindowText(), L"Numbers");
    EXPECT_EQ(dialog.GetIntegerEditCount(), 2);  // "CIntegerEdit" and "CIntegerEditAge"
    EXPECT_EQ(dialog.GetFloatEditCount(), 1);
    EXPECT_EQ(dialog.GetCardinalEditCount(), 1);
    struct Expect {
      int id;
      const CRuntimeClass* kind;
      CRect dlu;
    } edits[] = {
        {1101, RUNTIME_CLASS(CIntegerEdit), {10, 10, 70, 22}},
        {1102, RUNTIME_CLASS(CFloatEdit), {10, 26, 70, 38}},
        {1103, RUNTIME_CLASS(CCardinalEdit), {10, 42, 70, 54}},
        {1105, RUNTIME_CLASS(CIntegerEdit), {80, 10, 140, 22}},
    };
    for (const Expect& e : edits) {
      SCOPED_TRACE(e.id);
      HWND edit = GetDlgItem(d, e.id);
      EXPECT_NE(edit, nullptr);
      if (!edit) continue;
      EXPECT_EQ(ClassOf(edit), L"Edit");
      CWnd* object = CWnd::FromHandlePermanent(edit);
      EXPECT_NE(object, nullptr);
      if (!object) continue;
      EXPECT_TRUE(object->IsKindOf(e.kind));
      EXPECT_TRUE(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
      EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_TABSTOP);
      EXPECT_TRUE(IsWindowVisible(edit));
      EXPECT_NE(SendMessageW(edit, WM_GETFONT, 0, 0), 0);
      CRect expected = e.dlu;
      MapDialogRect(d, &expected);
      CRect actual;
      GetWindowRect(edit, &actual);
      MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&actual), 2);
      EXPECT_EQ(actual, expected);
    }
    EXPECT_EQ(ClassOf(GetDlgItem(d, 1104)), L"Static");  // "CFloat" is no mark
    HWND combo = GetDlgItem(d, 1106);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    const wchar_t* expectedItems[] = {L"Kempston", L"Cursor", L"Sinclair"};
    for (int i = 0; i < 3; ++i) {
      wchar_t text[80] = L"";
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      EXPECT_STREQ(text, expectedItems[i]);
    }
    dialog.EndDialog(IDCANCEL);
    return 0;
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(inspected);
}

TEST_F(framework_numeric_dialog, poke_checks_address_then_value_and_enter_confirms) {
  int data[2] = {16384, 0};
  CNumericDialog dialog(CNumericDialog::kPokeDialogId, frame, CNumericDialog::kNoCaption, model, data);
  int step = 0;
  frame->onIdle = [&](int) {
    HWND d = dialog.m_hWnd;
    HWND address = GetDlgItem(d, 1030);
    switch (step++) {
      case 0:
        EXPECT_EQ(GetDlgItem(d, IDOK), nullptr);
        EXPECT_EQ(GetDlgItem(d, IDCANCEL), nullptr);
        EXPECT_EQ(GetFocus(), address);
        EXPECT_EQ(dialog.GetDlgItemText(1030), L"16384");
        EXPECT_EQ(dialog.GetDlgItemText(1031), L"");  // loading writes the address only
        EXPECT_EQ(dialog.GetWindowText(), L"Poke");
        dialog.SetDlgItemText(1030, L"70000");
        dialog.SetDlgItemText(1031, L"12");
        SetFocus(GetDlgItem(d, 1031));
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        break;
      case 1:
        EXPECT_TRUE(IsWindow(d));  // still open
        EXPECT_EQ(StatusText(), L"Address out of range");
        EXPECT_EQ(GetFocus(), address);
        dialog.SetDlgItemText(1030, L"100");
        dialog.SetDlgItemText(1031, L"300");
        SetFocus(GetDlgItem(d, 1031));
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        break;
      case 2:
        EXPECT_EQ(StatusText(), L"Value out of range");
        EXPECT_EQ(GetFocus(), address);
        dialog.SetDlgItemText(1030, L" 100");
        dialog.SetDlgItemText(1031, L"12abc");
        PostMessageW(address, WM_KEYDOWN, VK_RETURN, 1);
        break;
      default: ADD_FAILURE() << "Enter did not confirm the dialog"; dialog.EndDialog(IDCANCEL);
    }
    return 1;  // keep the idle kicks coming: one step per kick
  };
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(step, 3);
  EXPECT_EQ(data[0], 100);
  EXPECT_EQ(data[1], 12);
  EXPECT_EQ(dialog.GetOwnerData(), model);
}

TEST_F(framework_numeric_dialog, run_returns_the_result_and_keeps_data_on_cancel) {
  int data[2] = {5, 6};
  frame->onIdle = [&](int) {
    // The dialog object is Run's own: find its window among this thread's dialogs.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND wnd, LPARAM) -> BOOL {
          if (ClassOf(wnd) == L"#32770") PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
          return TRUE;
        },
        0);
    return 0;
  };
  EXPECT_EQ(CNumericDialog::Run(CNumericDialog::kPokeDialogId, frame, CNumericDialog::kNoCaption, model, data),
            IDCANCEL);
  EXPECT_EQ(data[0], 5);
  EXPECT_EQ(data[1], 6);
  EXPECT_FALSE(frame->m_bModalActive);
}

TEST_F(framework_numeric_dialog, idle_kicks_and_the_own_timer_run_the_tasks) {
  int data[2] = {0, 0};
  CNumericDialog dialog(CNumericDialog::kPokeDialogId, frame, CNumericDialog::kNoCaption, model, data);
  frame->idleTasks = 1;
  bool kicked = false, ticked = false;
  frame->onIdle = [&](int level) {
    (level == CNumericDialog::kTimerIdleLevel ? ticked : kicked) = true;
    if (kicked && ticked) dialog.EndDialog(IDCANCEL);
    return 0;  // no more kicks until the next message: the timer keeps the tasks running
  };
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(kicked);
  EXPECT_TRUE(ticked);
  for (int level : frame->idleLevels) EXPECT_TRUE(level == 0 || level == 15) << level;
}
