// The main frame: window placement, caption picture, splash screen and the wizard's run.
#include "setup/ui/main_frame.h"

#include <algorithm>

#include "platform/classlib/document.h"
#include "platform/classlib/library_text.h"
#include "platform/classlib/win_app.h"
#include "setup/resource.h"
#include "setup/ui/setup_wizard.h"
#include "setup/ui/splash_window.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_QUERYNEWPALETTE()
  ON_WM_PALETTECHANGED()
  ON_MESSAGE(WM_SETUP_PAINT_CAPTION, OnPaintCaption)
  ON_MESSAGE(WM_SETUP_START_WIZARD, OnStartWizard)
  ON_MESSAGE(WM_SETUP_SHOW_SPLASH, OnShowSplash)
END_MESSAGE_MAP()

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  cs.style = WS_CAPTION | WS_SYSMENU;
  cs.dwExStyle = WS_EX_WINDOWEDGE;
  cs.x = 0;
  cs.y = 0;
  cs.cx = GetSystemMetrics(SM_CXSCREEN);
  cs.cy = GetSystemMetrics(SM_CYSCREEN);
  cs.hMenu = nullptr;  // no menu bar
  return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTW cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  m_strTitle = AfxLoadString(IDS_APP_TITLE);
  CenterWindow(CWnd::GetDesktopWindow());
  m_captionPainter.Install(m_hWnd, WM_SETUP_PAINT_CAPTION);
  PostMessage(WM_SETUP_SHOW_SPLASH);
  return 0;
}

LRESULT CMainFrame::OnShowSplash(WPARAM, LPARAM) {
  // Without a splash screen nothing would start the wizard: start it at once.
  if (!CSplashWindow::ShowSplashScreen(this)) PostMessage(WM_SETUP_START_WIZARD);
  return 0;
}

LRESULT CMainFrame::OnStartWizard(WPARAM, LPARAM) {
  UpdateWindow();
  RunWizard();
  return 0;
}

void CMainFrame::RunWizard() {
  RunSetupWizard(this);
  DestroyWindow();
}

BOOL CMainFrame::OnQueryNewPalette() { return FALSE; }

void CMainFrame::OnPaletteChanged(CWnd*) {}

LRESULT CMainFrame::OnPaintCaption(WPARAM, LPARAM lParam) {
  if (lParam == 0) {
    // The system's colours or fonts changed: the caption font is made again when next needed.
    m_captionFont.DeleteObject();
    return 0;
  }
  DrawCaption(*reinterpret_cast<const CaptionPaintRequest*>(lParam));
  return 0;
}

void CMainFrame::DrawCaption(const CaptionPaintRequest& request) {
  CDC dc;
  dc.Attach(request.dc);
  const int W = request.width;
  const int H = request.height;
  if (request.active) {
    // The caption colour up to five sixths of the width, darkening quadratically to black at the left.
    const COLORREF c = GetSysColor(COLOR_ACTIVECAPTION);
    const int w = std::max(1, W * 5 / 384);
    const int d = W * 5 / 6;
    dc.FillSolidRect(d, 0, W - d, H, c);
    int x = d;
    for (int k = 1; d > 0 && x - w >= 0; ++k) {
      const long long h = static_cast<long long>(k) * w;
      const long long d2 = static_cast<long long>(d) * d;
      auto fade = [&](int component) { return static_cast<int>(component - component * h * h / d2); };
      const int r = std::max(0, fade(GetRValue(c)));
      const int g = std::max(0, fade(GetGValue(c)));
      const int b = std::max(0, fade(GetBValue(c)));
      x -= w;
      dc.FillSolidRect(x, 0, w, H, RGB(r, g, b));
    }
    if (x > 0) dc.FillSolidRect(0, 0, x, H, RGB(0, 0, 0));
  } else {
    dc.FillSolidRect(0, 0, W, H, GetSysColor(COLOR_INACTIVECAPTION));
  }

  // The small icon in a caption-button square, one pixel in at top and bottom, two from the left.
  const int button = GetSystemMetrics(SM_CXSIZE);
  const int iconSize = H - 2;
  HICON icon = reinterpret_cast<HICON>(SendMessage(WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(m_hWnd, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(m_hWnd, GCLP_HICON));
  if (icon) DrawIconEx(dc, 2, 1, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);

  // Caption buttons from the right: close, then maximise or restore, then minimise.
  const DWORD style = GetStyle();
  CRect buttonRect(W - 2 - (button - 2), 2, W - 2, H - 2);
  DrawFrameControl(dc, &buttonRect, DFC_CAPTION, DFCS_CAPTIONCLOSE);
  int textRight = buttonRect.left;
  if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
    buttonRect.OffsetRect(-(button - 2) - 2, 0);
    DrawFrameControl(dc, &buttonRect, DFC_CAPTION,
                     (IsZoomed(m_hWnd) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX) |
                         ((style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
    buttonRect.OffsetRect(-(button - 2), 0);
    DrawFrameControl(dc, &buttonRect, DFC_CAPTION,
                     DFCS_CAPTIONMIN | ((style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
    textRight = buttonRect.left;
  }

  if (!m_captionFont.GetSafeHandle()) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_captionFont.CreateFontIndirect(&metrics.lfCaptionFont);
  }
  std::wstring text = L" " + m_strTitle;
  if (CDocument* doc = const_cast<CMainFrame*>(this)->GetActiveDocument())
    if (!doc->GetPathName().empty()) text += L"  -  [" + doc->GetTitle() + L"]";
  HGDIOBJ before = dc.SelectObject(&m_captionFont);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  CRect textRect(2 + iconSize + 2, 0, textRight - 2, H);
  dc.DrawText(text, &textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc.SelectObject(before);
  dc.Detach();
}
