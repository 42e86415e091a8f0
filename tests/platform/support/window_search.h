// Finding the windows of another process or the controls of a window, for the tests that drive the
// programs from outside: top-level windows polled until one matches, descendants by control id.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace krovel::testbench {

// The visible top-level windows of process pid, in Z order.
std::vector<HWND> VisibleWindowsOf(DWORD pid);

// The first visible top-level window of pid for which match is true, looked for every 50 ms until
// timeoutMs has passed; null then.
HWND WaitForWindowOf(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeoutMs);

// The first descendant of parent with control id `id` (of the visible ones only, if so asked), or null.
HWND FindDescendant(HWND parent, int id, bool visibleOnly = false);

}  // namespace krovel::testbench
