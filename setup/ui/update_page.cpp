// The common-controls update page: Finish reads "Update" until the updater runs, then "&Close".
#include "setup/ui/update_page.h"

#include "platform/classlib/library_text.h"
#include "setup/resource.h"
#include "setup/run_program.h"
#include "setup/setup_folder.h"
#include "setup/setup_message_box.h"

CUpdatePage::CUpdatePage() : CPropertyPage(IDD_UPDATE_COMCTL) {}

BOOL CUpdatePage::OnSetActive() {
  m_bUpdaterStarted = FALSE;
  if (CPropertySheet* sheet = GetSheet()) {
    sheet->SetWizardButtons(PSWIZB_FINISH);
    sheet->SetFinishText(AfxLoadString(IDS_UPDATE).c_str());
  }
  return CPropertyPage::OnSetActive();
}

BOOL CUpdatePage::OnWizardFinish() {
  if (m_bUpdaterStarted) return TRUE;
  if (!RunProgram(GetSetupFolder() + AfxLoadStringA(IDS_UPDATER_FILE), "", IDS_START_FAILED)) return TRUE;
  m_bUpdaterStarted = TRUE;
  if (CPropertySheet* sheet = GetSheet()) sheet->SetFinishText(AfxLoadString(IDS_CLOSE).c_str());
  SetDlgItemText(IDC_UPDATE_STATUS, AfxLoadString(IDS_UPDATE_STARTED));
  return FALSE;  // stay: the user comes back here when the updater is done
}

BOOL CUpdatePage::OnQueryCancel() {
  if (m_bUpdaterStarted) return TRUE;
  return SetupMessageBox(AfxLoadStringA(IDS_UPDATE_QUESTION), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2) ==
         IDOK;
}

BOOL RunComctlUpdate(CWnd* parent) {
  CPropertySheet sheet(L"", parent);
  CUpdatePage page;
  sheet.AddPage(&page);
  sheet.SetWizardMode();
  sheet.DoModal();
  return page.m_bUpdaterStarted;
}
