// The splash screen: bitmap 130 in a pop-up centred on the desktop.
#include "setup/ui/splash_window.h"

#include "setup/resource.h"

CSplashWindow* CSplashWindow::s_splash = nullptr;
BOOL CSplashWindow::s_enabled = FALSE;

namespace {

constexpr UINT_PTR kSplashTimer = 1;
constexpr UINT kSplashMs = 5000;

}  // namespace

BEGIN_MESSAGE_MAP(CSplashWindow, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CSplashWindow::~CSplashWindow() {
  if (s_splash == this) s_splash = nullptr;
}

void CSplashWindow::EnableSplashScreen(BOOL enable) { s_enabled = enable; }

BOOL CSplashWindow::ShowSplashScreen(CWnd* owner) {
  if (!s_enabled || s_splash) return s_splash != nullptr;
  auto* splash = new CSplashWindow;
  if (!splash->CreateSplash(owner)) {
    delete splash;
    return FALSE;
  }
  s_splash = splash;
  splash->UpdateWindow();
  return TRUE;
}

BOOL CSplashWindow::CreateSplash(CWnd* owner) {
  if (!m_bitmap.LoadBitmap(IDB_SPLASH)) return FALSE;
  BITMAP info{};
  m_bitmap.GetBitmap(&info);
  m_owner = owner ? owner->GetSafeHwnd() : nullptr;
  LPCWSTR cls = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW));
  return CreateEx(0, cls, nullptr, WS_POPUP | WS_VISIBLE, 0, 0, info.bmWidth, info.bmHeight, m_owner, nullptr);
}

int CSplashWindow::OnCreate(LPCREATESTRUCTW cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CenterWindow(CWnd::GetDesktopWindow());
  SetTimer(kSplashTimer, kSplashMs);
  return 0;
}

void CSplashWindow::OnPaint() {
  CPaintDC dc(this);
  CDC memory;
  if (!memory.CreateCompatibleDC(&dc)) return;
  BITMAP info{};
  m_bitmap.GetBitmap(&info);
  HGDIOBJ before = memory.SelectObject(&m_bitmap);
  dc.BitBlt(0, 0, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(before);
}

void CSplashWindow::OnTimer(UINT_PTR) { HideSplashScreen(); }

BOOL CSplashWindow::PreTranslateAppMessage(MSG* msg) {
  if (!s_splash) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: s_splash->HideSplashScreen(); return TRUE;
    default: return FALSE;
  }
}

void CSplashWindow::HideSplashScreen() {
  const HWND owner = m_owner;
  KillTimer(kSplashTimer);
  DestroyWindow();  // deletes this object
  if (owner && ::IsWindow(owner)) {
    ::UpdateWindow(owner);
    // The wizard runs from the frame's own message, not inside the splash window's handler.
    ::PostMessageW(owner, WM_SETUP_START_WIZARD, 0, 0);
  }
}

void CSplashWindow::PostNcDestroy() { delete this; }
