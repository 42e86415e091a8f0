// Every message box of setup goes through SetupMessageBox: the program shows it through the class
// library's message box (and so the application's DoMessageBox); tests install a hook that answers
// it instead, so no test ever waits on a box.
#pragma once

#include <windows.h>

#include <string>

using SetupMessageBoxHook = int (*)(const std::string& text, UINT type);

// Shows `text` (8-bit, desktop code page) with the buttons and icon of `type`; the button pressed.
int SetupMessageBox(const std::string& text, UINT type);

// Routes the boxes to `hook` (null: back to the class library). Returns the hook before.
SetupMessageBoxHook SetSetupMessageBoxHook(SetupMessageBoxHook hook);
