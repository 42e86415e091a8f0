// Removing an installation: the uninstall entry and the desktop copy named by an uninstall.ini.
#pragma once

#include <string>

// Removes what the uninstall description at `uninstallIniPath` names, and reports the outcome.
// Only descriptions this program writes are followed (its entry names, the folder holding the
// description itself); anything else shows "Removal failed" and removes nothing.
void Uninstall(const std::string& uninstallIniPath);

// Whether `key` and `directory` from the description at `uninstallIniPath` are ones this program
// wrote there.
bool IsOwnUninstallDescription(const std::string& uninstallIniPath, const std::string& key,
                               const std::string& directory);
