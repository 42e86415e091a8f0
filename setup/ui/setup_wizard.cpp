// The wizard "Setup": the sheet centres itself before it is first shown, so it never appears at
// its default place over the main window's title.
#include "setup/ui/setup_wizard.h"

#include "setup/ui/wizard_pages.h"

namespace {

class CSetupSheet : public CPropertySheet {
 public:
  explicit CSetupSheet(CWnd* parent) : CPropertySheet(L"Setup", parent) {}
  BOOL OnInitDialog() override {
    CPropertySheet::OnInitDialog();
    CenterWindow();
    return TRUE;
  }
};

}  // namespace

INT_PTR RunSetupWizard(CWnd* parent) {
  CSetupSheet sheet(parent);
  CWelcomePage welcome;
  CGoPage go;
  CRegPage reg;
  sheet.AddPage(&welcome);
  sheet.AddPage(&go);
  sheet.AddPage(&reg);
  sheet.SetWizardMode();
  return sheet.DoModal();
}
