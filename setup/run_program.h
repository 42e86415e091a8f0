// Starting outside programs, documents and web addresses through the shell, with a Retry/Cancel
// box when the shell cannot start them.
#pragma once

#include <windows.h>

#include <string>

// Starts `file` with `parameters`; on failure asks with string resource `errorTextId` whether to
// retry. TRUE once started, FALSE when the user cancelled.
BOOL RunProgram(const std::string& file, const std::string& parameters, UINT errorTextId);
