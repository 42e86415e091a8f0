// Property sheets: OK applies every page that was shown, Cancel asks the page and applies nothing,
// the Apply button is gone with PSH_NOAPPLYNOW, and in wizard mode the pages set the wizard
// buttons, Finish can be refused and renamed, and DoModal reports Finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script_steps.h"
#include "test_app.h"
#include "test_resource.h"

namespace {

constexpr int kApplyButton = 0x3021;
constexpr int kBackButton = 0x3023;
constexpr int kNextButton = 0x3024;
constexpr int kFinishButton = 0x3025;

std::vector<std::string> g_events;

class CTextPage : public CPropertyPage {
 public:
  CTextPage(UINT id, const char* name) : CPropertyPage(id), name_(name) {}
  std::wstring text;
  DWORD wizardButtons = 0;  // set on activation in wizard mode
  int refuseCancel = 0;     // refuse that many cancels
  int refuseFinish = 0;     // refuse that many finishes
  int maxChars = 0;         // the length check of the text, when set

  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, IDC_PAGE_TEXT, text);
    if (maxChars) DDV_MaxChars(dx, text, maxChars);
  }
  BOOL OnSetActive() override {
    g_events.push_back(name_ + " active");
    if (wizardButtons) GetSheet()->SetWizardButtons(wizardButtons);
    return CPropertyPage::OnSetActive();
  }
  void OnOK() override { g_events.push_back(name_ + " ok"); }
  BOOL OnQueryCancel() override {
    g_events.push_back(name_ + " query-cancel");
    return refuseCancel-- > 0 ? FALSE : TRUE;
  }
  BOOL OnWizardFinish() override {
    g_events.push_back(name_ + " finish");
    return refuseFinish-- > 0 ? FALSE : TRUE;
  }

 private:
  std::string name_;
};

class CScriptSheet : public CPropertySheet {
 public:
  CScriptSheet() : CPropertySheet(IDS_SHEET_CAPTION) {}
  ScriptSteps script;

 protected:
  LRESULT OnKickIdle(WPARAM, LPARAM) { return script.RunNext() ? 1 : 0; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptSheet, CPropertySheet)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class classlib_property_sheet : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    sheet.AddPage(&alpha);
    sheet.AddPage(&beta);
  }
  HWND Button(int id) const { return ::GetDlgItem(sheet.m_hWnd, id); }
  bool Usable(int id) const {
    return Button(id) && ::IsWindowVisible(Button(id)) && ::IsWindowEnabled(Button(id));
  }

  TestApp app;
  CTextPage alpha{IDD_PAGE_A, "alpha"};
  CTextPage beta{IDD_PAGE_B, "beta"};
  CScriptSheet sheet;
};

TEST_F(classlib_property_sheet, ok_applies_the_pages_that_were_shown) {
  sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
  alpha.text = L"one";
  std::wstring caption;
  bool applyShown = true;
  sheet.script.steps = {
      [&] {
        caption = sheet.GetWindowText();
        applyShown = Usable(kApplyButton);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        alpha.SetDlgItemText(IDC_PAGE_TEXT, L"edited");
        sheet.SetActivePage(1);
      },
      [&] {
        EXPECT_EQ(sheet.GetActivePage(), &beta);
        beta.SetDlgItemText(IDC_PAGE_TEXT, L"current");
        sheet.PressButton(PSBTN_OK);
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(sheet.script.Done());
  EXPECT_NE(caption.find(L"Sheet"), std::wstring::npos);
  EXPECT_FALSE(applyShown);
  EXPECT_EQ(alpha.text, L"edited") << "left pages exchange their data";
  EXPECT_EQ(beta.text, L"current") << "so does the page that was open at OK";
  const std::vector<std::string> expected = {"alpha active", "beta active", "alpha ok", "beta ok"};
  EXPECT_EQ(g_events, expected);
  EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(classlib_property_sheet, a_page_failing_its_check_keeps_the_sheet_open) {
  alpha.maxChars = 1;
  bool stillOpen = false;
  sheet.script.steps = {
      [&] {
        alpha.SetDlgItemText(IDC_PAGE_TEXT, L"ab");
        sheet.PressButton(PSBTN_OK);
      },
      [&] {
        stillOpen = sheet.ContinueModal() != FALSE && sheet.GetActivePage() == &alpha;
        alpha.SetDlgItemText(IDC_PAGE_TEXT, L"q");
        sheet.PressButton(PSBTN_OK);
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(alpha.text, L"q");
  ASSERT_EQ(app.boxes.size(), 1u);
  EXPECT_EQ(app.boxes[0].first, L"Please enter no more than 1 characters.");
  EXPECT_NE(std::find(g_events.begin(), g_events.end(), "alpha ok"), g_events.end());
  EXPECT_EQ(std::count(g_events.begin(), g_events.end(), std::string("alpha ok")), 1);
}

TEST_F(classlib_property_sheet, cancel_asks_the_page_and_applies_nothing) {
  alpha.refuseCancel = 1;
  bool stillOpen = false;
  sheet.script.steps = {
      [&] { sheet.PressButton(PSBTN_CANCEL); },
      [&] {
        stillOpen = sheet.ContinueModal() != FALSE;
        sheet.PressButton(PSBTN_CANCEL);
      },
  };
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_TRUE(stillOpen);
  const std::vector<std::string> expected = {"alpha active", "alpha query-cancel", "alpha query-cancel"};
  EXPECT_EQ(g_events, expected);
}

TEST_F(classlib_property_sheet, wizard_buttons_finish_text_and_finish) {
  sheet.SetWizardMode();
  alpha.wizardButtons = PSWIZB_NEXT;
  beta.wizardButtons = PSWIZB_BACK | PSWIZB_FINISH;
  beta.refuseFinish = 1;
  bool firstPage = false, lastPage = false, stillOpen = false;
  std::wstring finishText;
  sheet.script.steps = {
      [&] {
        firstPage = !Usable(kBackButton) && Usable(kNextButton);
        sheet.PressButton(PSBTN_NEXT);
      },
      [&] {
        lastPage = sheet.GetActivePage() == &beta && Usable(kBackButton) && Usable(kFinishButton);
        sheet.SetFinishText(L"Update");
        wchar_t text[32] = L"";
        ::GetWindowTextW(Button(kFinishButton), text, 32);
        finishText = text;
        sheet.PressButton(PSBTN_FINISH);  // refused once
      },
      [&] {
        stillOpen = sheet.ContinueModal() != FALSE;
        sheet.PressButton(PSBTN_FINISH);
      },
  };
  EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
  EXPECT_TRUE(firstPage);
  EXPECT_TRUE(lastPage);
  EXPECT_EQ(finishText, L"Update");
  EXPECT_TRUE(stillOpen);
  const std::vector<std::string> expected = {"alpha active", "beta active", "beta finish", "beta finish"};
  EXPECT_EQ(g_events, expected);
}

}  // namespace
