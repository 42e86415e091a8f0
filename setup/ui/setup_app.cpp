// setup's start-up order and the one application object.
#include "setup/ui/setup_app.h"

#include <mmsystem.h>

#include "platform/classlib/doc_template.h"
#include "platform/classlib/library_text.h"
#include "setup/resource.h"
#include "setup/run_program.h"
#include "setup/setup_folder.h"
#include "setup/uninstall_step.h"
#include "setup/ui/main_frame.h"
#include "setup/ui/platform_dialog.h"
#include "setup/ui/setup_command_line_info.h"
#include "setup/ui/setup_doc.h"
#include "setup/ui/setup_view.h"
#include "setup/ui/splash_window.h"

namespace {

constexpr DWORD kStartSoundFlags = SND_ASYNC | SND_NODEFAULT | SND_NOWAIT;  // 0x2003

// The Epoc32 installer named in setup.ini, or empty.
std::string Epoc32Installer() {
  char value[MAX_PATH] = {};
  const std::string ini = GetSetupFolder() + "setup.ini";
  GetPrivateProfileStringA("Apps", "Epoc32", "", value, MAX_PATH - 1, ini.c_str());
  return value;
}

}  // namespace

CSetupApp theApp;

CSetupApp::CSetupApp() : CWinApp(L"Spectrum Emulator Setup") {}

CSetupApp::~CSetupApp() { PlaySoundA(nullptr, nullptr, 0); }

BOOL CSetupApp::InitInstance() {
  CSetupCommandLineInfo info;
  ParseCommandLine(info);
  m_bReport = info.m_switches.report;

  if (!info.m_switches.uninstallPath.empty()) {
    CWaitCursor wait;
    Uninstall(info.m_switches.uninstallPath);
    return FALSE;
  }

  PlaySoundA("SystemStart", nullptr, kStartSoundFlags);
  CSplashWindow::EnableSplashScreen(info.m_bShowSplash);

  const std::string epoc32 = Epoc32Installer();
  if (!epoc32.empty()) {
    CPlatformDialog choice;
    if (choice.DoModal() == IDOK) {
      RunProgram(epoc32, "", IDS_START_FAILED);
      return FALSE;
    }
  }

  // The template keeps non-const class records; the records themselves are never changed.
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, const_cast<CRuntimeClass*>(RUNTIME_CLASS(CSetupDoc)),
                                        const_cast<CRuntimeClass*>(RUNTIME_CLASS(CMainFrame)),
                                        const_cast<CRuntimeClass*>(RUNTIME_CLASS(CSetupView))));
  if (!ProcessShellCommand(info) || !m_pMainWnd) return FALSE;

  // To the front: topmost for a moment, then an ordinary window again.
  m_pMainWnd->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
  m_pMainWnd->SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

BOOL CSetupApp::PreTranslateMessage(MSG* msg) {
  if (CSplashWindow::PreTranslateAppMessage(msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}
