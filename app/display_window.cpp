// The display window: a DIB section at the window's client size, copied to the screen when the
// machine has drawn rows (at once) or when the platform asks for a repaint.
#include "app/display_window.h"

#include "app/resource.h"

BEGIN_MESSAGE_MAP(DisplayWindow, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

DisplayWindow::~DisplayWindow()
{
    surface.Release();
}

BOOL DisplayWindow::CreateDisplay(CWnd* parent, int x, int width, int height)
{
    const LPCWSTR windowClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return CreateEx(0, windowClass, L"", WS_CHILD | WS_VISIBLE, x, 0, width, height, parent->GetSafeHwnd(),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_DISPLAY_WINDOW)));
}

int DisplayWindow::OnCreate(LPCREATESTRUCTW cs)
{
    if (CWnd::OnCreate(cs) == -1) {
        return -1;
    }
    CRect client;
    GetClientRect(&client);
    clientWidth = client.Width();
    clientHeight = client.Height();
    ClearToWhite();
    HDC windowDc = ::GetDC(m_hWnd);
    const bool made = surface.Create(windowDc, clientWidth, clientHeight);
    if (made && (GetDeviceCaps(windowDc, RASTERCAPS) & RC_PALETTE)) {
        SelectPalette(windowDc, surface.Palette(), FALSE);
        RealizePalette(windowDc);
    }
    ::ReleaseDC(m_hWnd, windowDc);
    // A failed bitmap fails the creation; the screen window reports it as out of memory.
    return made ? 0 : -1;
}

void DisplayWindow::CreateBitmap()
{
    HDC windowDc = ::GetDC(m_hWnd);
    const bool made = surface.Create(windowDc, clientWidth, clientHeight);
    ::ReleaseDC(m_hWnd, windowDc);
    if (!made) {
        AfxThrowMemoryException();
    }
}

void DisplayWindow::ClearToWhite()
{
    HDC windowDc = ::GetDC(m_hWnd);
    RECT r{0, 0, clientWidth, clientHeight};
    FillRect(windowDc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ::ReleaseDC(m_hWnd, windowDc);
}

void DisplayWindow::OnSize(UINT /*type*/, int cx, int cy)
{
    Default();
    if (cx == clientWidth && cy == clientHeight && surface.IsValid()) {
        return;
    }
    surface.Release();
    clientWidth = cx;
    clientHeight = cy;
    ClearToWhite();
    if (cx > 0 && cy > 0) {
        CreateBitmap();
    }
}

BOOL DisplayWindow::OnEraseBkgnd(CDC* /*dc*/)
{
    return TRUE;  // the paint copies every pixel of the bitmap
}

void DisplayWindow::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    const RECT& r = ps.rcPaint;
    if (surface.IsValid()) {
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, surface.Dc(), r.left, r.top, SRCCOPY);
    } else {
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    EndPaint(m_hWnd, &ps);
}

void DisplayWindow::Show(int /*firstRow*/, int /*lastRow*/)
{
    if (!surface.IsValid() || !m_hWnd) {
        return;
    }
    HDC dc = ::GetDC(m_hWnd);
    BitBlt(dc, 0, 0, clientWidth, clientHeight, surface.Dc(), 0, 0, SRCCOPY);
    ::ReleaseDC(m_hWnd, dc);
}

void DisplayWindow::Suspend(BOOL release)
{
    if (release) {
        surface.Release();
        return;
    }
    ClearToWhite();
    CreateBitmap();
}
