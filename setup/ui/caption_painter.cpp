// The caption painter's message handling and the copying of its pictures onto the caption.
#include "setup/ui/caption_painter.h"

CCaptionPainter::~CCaptionPainter() { DiscardPictures(); }

BOOL CCaptionPainter::Install(HWND hwnd, UINT paintMessage) {
  m_paintMessage = paintMessage;
  return HookWindow(hwnd);
}

void CCaptionPainter::DiscardPictures() {
  if (m_active) DeleteObject(m_active);
  if (m_inactive) DeleteObject(m_inactive);
  m_active = m_inactive = nullptr;
  m_size = SIZE{0, 0};
}

void CCaptionPainter::Invalidate() {
  DiscardPictures();
  PaintCaption();
}

RECT CCaptionPainter::CaptionRect() const {
  RECT window;
  GetWindowRect(m_hWnd, &window);
  OffsetRect(&window, -window.left, -window.top);
  const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  const bool sizing = (style & WS_THICKFRAME) != 0;
  const int cx = GetSystemMetrics(sizing ? SM_CXSIZEFRAME : SM_CXFIXEDFRAME);
  const int cy = GetSystemMetrics(sizing ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME);
  RECT caption{window.left + cx, window.top + cy, window.right - cx, 0};
  caption.bottom = caption.top + GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  return caption;
}

void CCaptionPainter::PaintCaption() {
  if (!m_hWnd || !(GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CAPTION)) return;
  const RECT caption = CaptionRect();
  const SIZE size{caption.right - caption.left, caption.bottom - caption.top};
  if (size.cx <= 0 || size.cy <= 0) return;
  if (size.cx != m_size.cx || size.cy != m_size.cy) {
    DiscardPictures();
    m_size = size;
  }
  const BOOL active = m_lastActive == 1;
  HBITMAP& picture = active ? m_active : m_inactive;
  HDC window = GetWindowDC(m_hWnd);
  HDC memory = CreateCompatibleDC(window);
  if (!picture) {
    picture = CreateCompatibleBitmap(window, size.cx, size.cy);
    HGDIOBJ before = SelectObject(memory, picture);
    CaptionPaintRequest request{size.cx, size.cy, memory, active};
    SendMessageW(m_hWnd, m_paintMessage, 0, reinterpret_cast<LPARAM>(&request));
    SelectObject(memory, before);
  }
  HGDIOBJ before = SelectObject(memory, picture);
  BitBlt(window, caption.left, caption.top, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  SelectObject(memory, before);
  DeleteDC(memory);
  ReleaseDC(m_hWnd, window);
}

LRESULT CCaptionPainter::DefaultHidden(UINT message, WPARAM wParam, LPARAM lParam) {
  const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
  if (style & WS_VISIBLE) SetWindowLongW(m_hWnd, GWL_STYLE, style & ~WS_VISIBLE);
  const LRESULT result = CSubclassWnd::WindowProc(message, wParam, lParam);
  if (style & WS_VISIBLE) SetWindowLongW(m_hWnd, GWL_STYLE, GetWindowLongW(m_hWnd, GWL_STYLE) | WS_VISIBLE);
  return result;
}

LRESULT CCaptionPainter::OnSetText(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultHidden(WM_SETTEXT, wParam, lParam);
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
  DiscardPictures();
  PaintCaption();
  return result;
}

LRESULT CCaptionPainter::OnNcPaint(HRGN region) {
  RECT window;
  GetWindowRect(m_hWnd, &window);
  RECT caption = CaptionRect();
  OffsetRect(&caption, window.left, window.top);  // the region is in screen coordinates
  const bool whole = region == reinterpret_cast<HRGN>(1) || region == nullptr;
  if (!whole && !RectInRegion(region, &caption))
    return CSubclassWnd::WindowProc(WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
  HRGN rest = whole ? CreateRectRgnIndirect(&window) : CreateRectRgn(0, 0, 0, 0);
  if (!whole) CombineRgn(rest, region, nullptr, RGN_COPY);
  HRGN captionRegion = CreateRectRgnIndirect(&caption);
  CombineRgn(rest, rest, captionRegion, RGN_DIFF);
  DeleteObject(captionRegion);
  CSubclassWnd::WindowProc(WM_NCPAINT, reinterpret_cast<WPARAM>(rest), 0);
  DeleteObject(rest);
  PaintCaption();
  return 0;
}

LRESULT CCaptionPainter::OnNcActivate(BOOL active) {
  // A disabled frame (a modal box or the wizard is up) shows the inactive caption.
  if (!IsWindowEnabled(m_hWnd)) active = FALSE;
  if (static_cast<int>(active != FALSE) == m_lastActive) return TRUE;
  // The activation is passed on to the frame's pop-up; only the active look, so a pop-up that is
  // itself in front is never drawn inactive.
  HWND popup = GetLastActivePopup(m_hWnd);
  if (active && popup && popup != m_hWnd && IsWindowEnabled(popup)) SendMessageW(popup, WM_NCACTIVATE, TRUE, 0);
  DefaultHidden(WM_NCACTIVATE, active, 0);
  m_lastActive = active ? 1 : 0;
  RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
  return TRUE;
}

LRESULT CCaptionPainter::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT: return OnSetText(wParam, lParam);
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      DiscardPictures();
      SendMessageW(m_hWnd, m_paintMessage, 0, 0);
      return 0;
    case WM_NCPAINT: return OnNcPaint(reinterpret_cast<HRGN>(wParam));
    case WM_NCACTIVATE: return OnNcActivate(static_cast<BOOL>(wParam));
    default: return CSubclassWnd::WindowProc(message, wParam, lParam);
  }
}
