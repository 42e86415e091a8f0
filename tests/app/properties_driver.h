// The Properties sheet driven on the running emulator, as the sheet tests and the tape tests use it.
#pragma once

#include <windows.h>

#include <functional>

class CAppContainer;

namespace krovel::dialogtest {

// Opens the Properties sheet on view and runs action on the sheet once it shows (the action
// closes it, with PressSheetButton); true when the action ran and the sheet closed.
bool DriveProperties(CAppContainer& view, const std::function<void(HWND sheet)>& action);

}  // namespace krovel::dialogtest
