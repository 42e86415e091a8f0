// The Windows CE Services application manager: where it is (its App Paths entry) and starting it
// with the installation description it is to install from.
#pragma once

#include <windows.h>

#include <string>

inline constexpr const char* kAppManagerKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
inline constexpr const char* kNoAppManagerText = "Please install Microsoft Windows CE Services.";

// The manager's full path, or with folderOnly its folder (ending with a backslash). Shows
// kNoAppManagerText and returns FALSE when it cannot be found.
BOOL GetAppManagerLocation(BOOL folderOnly, std::string& out);

// The manager's parameters for `iniPath`: the quoted path, after "/report " when `report` is set.
std::string AppManagerParameters(const std::string& iniPath, BOOL report);

// Starts the manager for `iniPath`; FALSE when it is not found or the user cancelled the retry box.
BOOL StartAppManager(const std::string& iniPath, BOOL report);
