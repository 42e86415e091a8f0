// CUpdatePage: the one-page wizard shown when the desktop's common controls are too old; it
// starts Microsoft's updater from the setup folder.
#pragma once

#include "platform/classlib/property_sheet.h"

class CUpdatePage : public CPropertyPage {
 public:
  CUpdatePage();

  BOOL m_bUpdaterStarted = FALSE;

  BOOL OnSetActive() override;
  BOOL OnWizardFinish() override;
  BOOL OnQueryCancel() override;
};

// Runs the update wizard over `parent`; true when the updater was started (setup goes on).
BOOL RunComctlUpdate(CWnd* parent);
