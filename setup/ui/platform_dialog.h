// CPlatformDialog: the choice between the Psion Epoc32 installer and the Windows CE installation,
// shown when setup.ini names an Epoc32 installer.
#pragma once

#include "platform/classlib/dialog.h"

class CPlatformDialog : public CDialog {
 public:
  explicit CPlatformDialog(CWnd* parent = nullptr);

  BOOL OnInitDialog() override;  // centred on the desktop

 protected:
  void OnPsionEpoc32();  // IDOK
  void OnWindowsCE();    // IDCANCEL
  DECLARE_MESSAGE_MAP()
};
