// InstallForWindowsCE and its steps.
#include "setup/install_step.h"

#include <shellapi.h>

#include <cstdio>

#include "setup/app_manager.h"
#include "setup/install_names.h"
#include "setup/setup_folder.h"
#include "setup/setup_message_box.h"
#include "platform/classlib/win_app.h"

namespace {

constexpr FILEOP_FLAGS kCopyFlags = FOF_NOCONFIRMATION | FOF_FILESONLY | FOF_NOCONFIRMMKDIR;

bool IsFolder(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A shell file list: one name followed by the two terminating zeros it requires.
std::string ShellFileList(const std::string& name) { return name + std::string(2, '\0'); }

}  // namespace

BOOL CreateInstallFolder(const std::string& name) {
  std::string services;
  if (!GetAppManagerLocation(TRUE, services)) return FALSE;
  const std::string folder = services + name;
  // An existing folder (a second installation) is fine; an existing file of that name is not.
  if (CreateDirectoryA(folder.c_str(), nullptr) || (GetLastError() == ERROR_ALREADY_EXISTS && IsFolder(folder)))
    return TRUE;
  char text[MAX_PATH + 64];
  std::snprintf(text, sizeof text, "Failure creating directory\r%s", folder.c_str());
  SetupMessageBox(text, MB_OK | MB_ICONERROR);
  return FALSE;
}

BOOL CopyInstallFiles(const std::string& sourceFolder, const std::string& targetFolder) {
  CWaitCursor wait;
  const std::string from = ShellFileList(sourceFolder + "*.*");
  const std::string to = ShellFileList(targetFolder);
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  operation.fFlags = kCopyFlags;
  return SHFileOperationA(&operation) == 0 && !operation.fAnyOperationsAborted;
}

void ClearFileAttributes(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (entry.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY)
      SetFileAttributesA((folder + "\\" + entry.cFileName).c_str(), FILE_ATTRIBUTE_NORMAL);
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

std::string UninstallCommand(const std::string& programPath, const std::string& targetFolder) {
  // Quoted, so that a path with blanks cannot be read as another program followed by arguments.
  return "\"" + programPath + "\" /U\"" + targetFolder + kUninstallFileName + "\"";
}

void WriteUninstallEntry(const std::string& folderName, const std::string& targetFolder) {
  const std::string entry = UninstallEntryName(folderName);
  const std::string keyPath = std::string(kUninstallRoot) + "\\" + entry;
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return;
  const std::string displayName = entry + " (Insert Product CD, Remove Only)";
  const std::string command = UninstallCommand(GetSetupProgramPath(), targetFolder);
  RegSetValueExA(key, "DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(displayName.c_str()),
                 static_cast<DWORD>(displayName.size() + 1));
  RegSetValueExA(key, "UninstallString", 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                 static_cast<DWORD>(command.size() + 1));
  RegCloseKey(key);
  const std::string iniPath = targetFolder + kUninstallFileName;
  WritePrivateProfileStringA(kUninstallSection, kUninstallKeyName, entry.c_str(), iniPath.c_str());
  WritePrivateProfileStringA(kUninstallSection, kUninstallDirectoryName, targetFolder.c_str(), iniPath.c_str());
}

BOOL InstallFromFolder(const std::string& kind, const std::string& sourceFolder, BOOL report) {
  std::string services;
  if (!GetAppManagerLocation(TRUE, services)) return FALSE;
  const std::string name = TargetFolderName(kind);
  if (!CreateInstallFolder(name)) return FALSE;
  const std::string target = services + name;
  if (!CopyInstallFiles(sourceFolder, target)) return FALSE;
  ClearFileAttributes(target);
  // The entry is written even when the manager did not start, so the copy can still be removed.
  const BOOL started = StartAppManager(target + "\\setup.ini", report);
  WriteUninstallEntry(name, target + "\\");
  return started;
}

BOOL InstallForWindowsCE(const std::string& kind, BOOL report) {
  return InstallFromFolder(kind, GetSetupFolder(), report);
}
