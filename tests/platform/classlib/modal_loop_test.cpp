// The modal loop of dialogs: idle kicks with their count, restarting after a message that ends
// idle time, stopping when the dialog answers 0; ending from idle; data exchange with check boxes,
// radio groups, texts and the maximum-length check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_steps.h"
#include "test_app.h"
#include "test_resource.h"

namespace {

// Records the idle kicks: answers nonzero up to count 2, then 0 after posting itself WM_APP; in
// the second idle phase it ends the dialog at count 1.
class CKickDialog : public CDialog {
 public:
  CKickDialog() : CDialog(IDD_EXCHANGE) {}
  std::vector<std::string> log;
  int phase = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Away from the pointer, so no mouse move ends idle time.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }
  LRESULT OnKickIdle(WPARAM wParam, LPARAM count) {
    log.push_back("kick " + std::to_string(count) + (wParam == MSGF_DIALOGBOX ? "" : " bad-wparam"));
    if (phase == 0 && count == 2) {
      phase = 1;
      PostMessage(WM_APP);
      return 0;
    }
    if (phase == 2 && count == 1) EndDialog(IDRETRY);
    return 1;
  }
  LRESULT OnApp(WPARAM, LPARAM) {
    log.push_back("app");
    phase = 2;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKickDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_MESSAGE(WM_APP, OnApp)
END_MESSAGE_MAP()

TEST(classlib_modal_loop, idle_kicks_count_up_and_restart) {
  TestApp app;
  CKickDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDRETRY);
  const std::vector<std::string> expected = {"kick 0", "kick 1", "kick 2", "app", "kick 0", "kick 1"};
  EXPECT_EQ(dialog.log, expected);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(classlib_modal_loop, owner_is_disabled_while_the_dialog_runs) {
  TestApp app;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  struct COwnedDialog : CDialog {
    COwnedDialog(CWnd* parent) : CDialog(IDD_EXCHANGE, parent) {}
    BOOL ownerDisabled = FALSE;
    BOOL OnInitDialog() override {
      ownerDisabled = !::IsWindowEnabled(m_pParentWnd->m_hWnd);
      EndDialog(IDCANCEL);  // ends before the loop even starts
      return TRUE;
    }
  } dialog(&owner);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(dialog.ownerDisabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

class CExchangeDialog : public CDialog {
 public:
  CExchangeDialog() : CDialog(IDD_EXCHANGE) {}
  int check = 1;
  int radio = 2;
  std::wstring text = L"hi";
  int after = 0;
  ScriptSteps script;

  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, IDC_CHECK, check);
    DDX_Radio(dx, IDC_RADIO_A, radio);
    DDX_Text(dx, IDC_TEXT, text);
    DDV_MaxChars(dx, text, 3);
    DDX_Check(dx, IDC_AFTER, after);
  }

 protected:
  LRESULT OnKickIdle(WPARAM, LPARAM) { return script.RunNext() ? 1 : 0; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CExchangeDialog, CDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

TEST(classlib_data_exchange, controls_and_members_round_trip_with_length_check) {
  TestApp app;
  CExchangeDialog d;
  bool loaded = false;
  int focusAfterFailure = 0;
  d.script.steps = {
      [&] {
        ::SetForegroundWindow(d.m_hWnd);  // no window manager activates it for us
        loaded = d.IsDlgButtonChecked(IDC_CHECK) == BST_CHECKED &&
                 d.IsDlgButtonChecked(IDC_RADIO_C) == BST_CHECKED &&
                 d.IsDlgButtonChecked(IDC_RADIO_A) == BST_UNCHECKED && d.GetDlgItemText(IDC_TEXT) == L"hi";
        d.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
        d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_B);
        d.SetDlgItemText(IDC_TEXT, L"four");
        d.CheckDlgButton(IDC_AFTER, BST_CHECKED);
        d.PostMessage(WM_COMMAND, IDOK);  // refused: four characters
      },
      [&] {
        focusAfterFailure = ::GetDlgCtrlID(::GetFocus());
        d.SetDlgItemText(IDC_TEXT, L"abc");
        d.PostMessage(WM_COMMAND, IDOK);
      },
  };
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(d.script.Done());
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, L"Please enter no more than 3 characters.");
  EXPECT_EQ(focusAfterFailure, IDC_TEXT) << "the refused control has the focus";
  EXPECT_EQ(d.check, 0);
  EXPECT_EQ(d.radio, 1);
  EXPECT_EQ(d.text, L"abc");
  EXPECT_EQ(d.after, 1);
}

TEST(classlib_data_exchange, cancel_keeps_the_members) {
  TestApp app;
  CExchangeDialog d;
  d.script.steps = {[&] {
    d.SetDlgItemText(IDC_TEXT, L"zz");
    d.PostMessage(WM_COMMAND, IDCANCEL);
  }};
  EXPECT_EQ(d.DoModal(), IDCANCEL);
  EXPECT_EQ(d.text, L"hi");
  EXPECT_EQ(d.radio, 2);
}

TEST(classlib_modal_loop, missing_template_fails_and_leaves_the_owner_enabled) {
  TestApp app;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  CDialog dialog(9999, &owner);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

}  // namespace
