// CSplashWindow: the picture shown over the main window before the wizard. It goes after five
// seconds or at the first key or mouse press, and its going starts the wizard.
#pragma once

#include "platform/classlib/gdi.h"
#include "platform/classlib/wnd.h"

// Posted to the main frame when the splash screen has gone: run the wizard.
inline constexpr UINT WM_SETUP_START_WIZARD = WM_APP + 1;
// Posted by the main frame to itself at its creation: show the splash screen once the frame is
// on screen (a window made before its owner is shown can stay covered by it on some systems).
inline constexpr UINT WM_SETUP_SHOW_SPLASH = WM_APP + 2;

class CSplashWindow : public CWnd {
 public:
  static void EnableSplashScreen(BOOL enable = TRUE);
  // Shows the splash screen over `owner` when enabled and none is shown. False when there is no
  // splash screen afterwards (disabled, or the window or its picture could not be made).
  static BOOL ShowSplashScreen(CWnd* owner);
  // Closes the splash screen on key and button presses, which it swallows (true).
  static BOOL PreTranslateAppMessage(MSG* msg);
  static BOOL IsShown() { return s_splash != nullptr; }

 protected:
  CSplashWindow() = default;
  ~CSplashWindow() override;
  BOOL CreateSplash(CWnd* owner);
  void HideSplashScreen();
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCTW cs);
  void OnPaint();
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap m_bitmap;
  HWND m_owner = nullptr;
  static CSplashWindow* s_splash;
  static BOOL s_enabled;
};
