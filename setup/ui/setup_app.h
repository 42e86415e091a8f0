// CSetupApp: setup's application object. Its start-up either uninstalls, or hands over to the
// Epoc32 installer, or opens the main window whose splash screen leads into the wizard.
#pragma once

#include "platform/classlib/win_app.h"

class CSetupApp : public CWinApp {
 public:
  CSetupApp();
  ~CSetupApp() override;  // stops a sound still playing

  BOOL m_bReport = FALSE;  // the application manager is started with "/report"

  BOOL InitInstance() override;
  BOOL PreTranslateMessage(MSG* msg) override;  // the splash screen goes at a key or click
};
