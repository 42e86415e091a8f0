// The platform choice: Epoc32 ends the dialog with OK, Windows CE with Cancel.
#include "setup/ui/platform_dialog.h"

#include "setup/resource.h"

BEGIN_MESSAGE_MAP(CPlatformDialog, CDialog)
  ON_BN_CLICKED(IDC_PSION_EPOC32, OnPsionEpoc32)
  ON_BN_CLICKED(IDC_WINDOWS_CE, OnWindowsCE)
END_MESSAGE_MAP()

CPlatformDialog::CPlatformDialog(CWnd* parent) : CDialog(IDD_PLATFORM, parent) {}

BOOL CPlatformDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(CWnd::GetDesktopWindow());
  return TRUE;
}

void CPlatformDialog::OnPsionEpoc32() { EndDialog(IDOK); }

void CPlatformDialog::OnWindowsCE() { EndDialog(IDCANCEL); }
