// The pages of the wizard "Setup": CWizardPage (the picture at the left, the quit question) and
// the welcome, installation and completion pages.
#pragma once

#include "platform/classlib/property_sheet.h"

class CWizardPage : public CPropertyPage {
 public:
  explicit CWizardPage(UINT templateId) : CPropertyPage(templateId) {}

  BOOL OnInitDialog() override;   // fits the picture to its marker
  BOOL OnQueryCancel() override;  // asks whether to quit
};

class CWelcomePage : public CWizardPage {
 public:
  CWelcomePage();
  BOOL OnSetActive() override;
  LRESULT OnWizardBack() override;  // asks to quit instead of going back
};

class CGoPage : public CWizardPage {
 public:
  CGoPage();
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;  // installs; goes on when that worked, else ends the wizard
};

class CRegPage : public CWizardPage {
 public:
  CRegPage();
  BOOL OnSetActive() override;
};
