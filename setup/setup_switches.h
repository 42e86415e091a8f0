// The switches of setup's command line, apart from the class library's parsing of it.
#pragma once

#include <windows.h>

#include <string>

struct SetupSwitches {
  std::string uninstallPath;  // U: the uninstall description to remove
  BOOL report = FALSE;        // R: the application manager reports what it does
  std::string folderM;        // M, O: accepted, unused
  std::string folderO;
};

// Applies one switch, given without its "/" or "-". Unknown switches are ignored.
void ApplySetupSwitch(const std::string& text, SetupSwitches& switches);
