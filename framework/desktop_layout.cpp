// The program-wide layout choice.
#include "framework/desktop_layout.h"

#include <windows.h>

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

}  // namespace framework
