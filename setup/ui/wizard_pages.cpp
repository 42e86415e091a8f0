// The wizard pages' behaviour.
#include "setup/ui/wizard_pages.h"

#include <cstdio>

#include "platform/classlib/library_text.h"
#include "setup/install_step.h"
#include "setup/resource.h"
#include "setup/setup_message_box.h"
#include "setup/ui/setup_app.h"

namespace {

constexpr const char* kDeviceName = "PC Companion";

// String resource `id` with its %s filled in from `a` and `b`.
std::string FormatText(UINT id, const char* a, const char* b = "") {
  const std::string format = AfxLoadStringA(id);
  char text[1024];
  std::snprintf(text, sizeof text, format.c_str(), a, b);
  return text;
}

}  // namespace

BOOL CWizardPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CWnd* picture = GetDlgItem(IDC_PAGE_PICTURE);
  CWnd* edge = GetDlgItem(IDC_PAGE_PICTURE_EDGE);
  if (picture && edge) {
    CRect pictureRect, edgeRect;
    picture->GetWindowRect(&pictureRect);
    edge->GetWindowRect(&edgeRect);
    ScreenToClient(&pictureRect);
    ScreenToClient(&edgeRect);
    if (pictureRect.right != edgeRect.left || pictureRect.bottom != edgeRect.bottom)
      picture->MoveWindow(pictureRect.left, pictureRect.top, edgeRect.left - pictureRect.left,
                          edgeRect.bottom - pictureRect.top);
  }
  return TRUE;
}

BOOL CWizardPage::OnQueryCancel() {
  return SetupMessageBox(AfxLoadStringA(IDS_QUIT_QUESTION), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) == IDOK;
}

CWelcomePage::CWelcomePage() : CWizardPage(IDD_WELCOME_PAGE) {}

BOOL CWelcomePage::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CWizardPage::OnSetActive();
}

LRESULT CWelcomePage::OnWizardBack() {
  if (CPropertySheet* sheet = GetSheet()) sheet->PressButton(PSBTN_CANCEL);
  return -1;
}

CGoPage::CGoPage() : CWizardPage(IDD_GO_PAGE) {}

BOOL CGoPage::OnSetActive() {
  const std::string product = AfxLoadStringA(IDS_PRODUCT_NAME);
  SetDlgItemText(IDC_GO_NEXT_STEP, AfxWideFromAnsi(FormatText(IDS_GO_NEXT_STEP, product.c_str(), kDeviceName)));
  SetDlgItemText(IDC_GO_CONNECTED, AfxWideFromAnsi(FormatText(IDS_GO_CONNECTED, kDeviceName)));
  SetDlgItemText(IDC_GO_NOT_CONNECTED, AfxWideFromAnsi(FormatText(IDS_GO_NOT_CONNECTED, kDeviceName)));
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CWizardPage::OnSetActive();
}

LRESULT CGoPage::OnWizardNext() {
  const auto* app = dynamic_cast<CSetupApp*>(AfxGetApp());
  if (InstallForWindowsCE("APP", app ? app->m_bReport : FALSE)) return 0;
  // The failure has been shown: setup ends there instead of announcing a completed installation.
  if (CPropertySheet* sheet = GetSheet()) sheet->EndDialog(IDCANCEL);
  return -1;
}

CRegPage::CRegPage() : CWizardPage(IDD_REG_PAGE) {}

BOOL CRegPage::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(PSWIZB_FINISH);
  return CWizardPage::OnSetActive();
}
