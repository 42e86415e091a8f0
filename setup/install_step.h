// The installation step of the wizard: copy the product beside the application manager, make the
// copy writable, start the manager on it and record how to remove it again.
#pragma once

#include <windows.h>

#include <string>

// The whole step for installation kind `kind` from the setup folder. Failures are shown to the user;
// TRUE only when the application manager was started on the copy.
BOOL InstallForWindowsCE(const std::string& kind, BOOL report);
// The same from `sourceFolder` (ending with a backslash).
BOOL InstallFromFolder(const std::string& kind, const std::string& sourceFolder, BOOL report);

// Creates the services folder + `name`; an existing folder is fine.
BOOL CreateInstallFolder(const std::string& name);
// Copies the plain files of `sourceFolder` (ending with a backslash) into `targetFolder` with the
// shell's own progress window. TRUE when the shell reports the copy done.
BOOL CopyInstallFiles(const std::string& sourceFolder, const std::string& targetFolder);
// Makes every file in `folder` writable (copies from a CD arrive read-only).
void ClearFileAttributes(const std::string& folder);
// The value of "UninstallString": this program, quoted, with the uninstall description.
std::string UninstallCommand(const std::string& programPath, const std::string& targetFolder);
// Writes the uninstall entry for `folderName` and uninstall.ini into `targetFolder` (with its
// trailing backslash). Silent when the entry cannot be created.
void WriteUninstallEntry(const std::string& folderName, const std::string& targetFolder);
