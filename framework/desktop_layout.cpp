// The program-wide layout choice.
#include "framework/desktop_layout.h"

#include "platform/classlib/win_app.h"
#include "platform/classlib/wnd.h"

namespace framework {
namespace {
bool desktopLayout = false;
}  // namespace

bool DesktopLayout() { return desktopLayout; }

void SetDesktopLayout(bool desktop) { desktopLayout = desktop; }

void DecideLayoutFromWorkArea() {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0))
    work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  desktopLayout = IsDesktopWorkArea(work.right - work.left);
}

void PlaceDialog(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  if (!desktopLayout) {
    MoveWindow(dialog, 0, 0, GetSystemMetrics(SM_CXSCREEN), r.bottom - r.top, TRUE);
    return;
  }
  RECT around{};
  HWND main = AfxSafeHwnd(AfxGetMainWnd());
  if (!main || !IsWindowVisible(main) || !GetWindowRect(main, &around))
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  const int x = around.left + ((around.right - around.left) - width) / 2;
  const int y = around.top + ((around.bottom - around.top) - height) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace framework
