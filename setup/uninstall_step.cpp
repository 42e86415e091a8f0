// Uninstall: delete the entry, then the files, then the folder, telling the user what is left.
#include "setup/uninstall_step.h"

#include <windows.h>

#include <cstdio>

#include "setup/install_names.h"
#include "setup/setup_folder.h"
#include "setup/setup_message_box.h"
#include "platform/classlib/win_app.h"

namespace {

std::string ReadUninstallValue(const std::string& iniPath, const char* name) {
  char value[MAX_PATH] = {};
  GetPrivateProfileStringA(kUninstallSection, name, "", value, MAX_PATH - 1, iniPath.c_str());
  return value;
}

// The absolute form of `path`, or empty.
std::string FullPath(const std::string& path) {
  char full[MAX_PATH] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  return n == 0 || n >= MAX_PATH ? std::string() : std::string(full, n);
}

std::string WithBackslash(std::string folder) {
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

bool SameText(const std::string& a, const std::string& b) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1) == CSTR_EQUAL;
}

void ShowCannotRemove(const std::string& key, const std::string& directory) {
  char text[2 * MAX_PATH + 64];
  std::snprintf(text, sizeof text, "Cannot remove %s.\nRemove directory %s manually.", key.c_str(),
                directory.c_str());
  SetupMessageBox(text, MB_OK | MB_ICONERROR);
}

void DeletePlainFiles(const std::string& directory) {
  WIN32_FIND_DATAA entry;
  const HANDLE find = FindFirstFileA((directory + "*.*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    // A file that cannot be deleted shows up as the folder that cannot be removed.
    if (entry.dwFileAttributes != FILE_ATTRIBUTE_DIRECTORY) DeleteFileA((directory + entry.cFileName).c_str());
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

}  // namespace

bool IsOwnUninstallDescription(const std::string& uninstallIniPath, const std::string& key,
                               const std::string& directory) {
  const std::string ownFolder = FolderOfPath(FullPath(uninstallIniPath));
  const std::string folder = WithBackslash(FullPath(directory));
  if (ownFolder.size() < 2 || !SameText(folder, ownFolder)) return false;
  // The entry must be the one written for this very folder name, so a description placed in
  // some other folder cannot have that folder emptied.
  const std::string folderName = FolderOfPath(folder.substr(0, folder.size() - 1));
  const std::string name = folder.substr(folderName.size(), folder.size() - folderName.size() - 1);
  for (const char* kind : {"APP", "GAMES"}) {
    const std::string target = TargetFolderName(kind);
    if (key == UninstallEntryName(target) && SameText(name, target)) return true;
  }
  return false;
}

void Uninstall(const std::string& uninstallIniPath) {
  CWaitCursor wait;
  const std::string key = ReadUninstallValue(uninstallIniPath, kUninstallKeyName);
  std::string directory = ReadUninstallValue(uninstallIniPath, kUninstallDirectoryName);
  if (key.empty() || directory.empty() || !IsOwnUninstallDescription(uninstallIniPath, key, directory)) {
    SetupMessageBox("Removal failed", MB_OK | MB_ICONERROR);
    return;
  }
  directory = WithBackslash(directory);

  HKEY entry = nullptr;
  const std::string entryPath = std::string(kUninstallRoot) + "\\" + key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryPath.c_str(), 0, KEY_WRITE, &entry) != ERROR_SUCCESS) {
    ShowCannotRemove(key, directory);
    return;
  }
  RegCloseKey(entry);
  HKEY root = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallRoot, 0, KEY_WRITE, &root) != ERROR_SUCCESS) {
    ShowCannotRemove(key, directory);
    return;
  }
  const LONG deleted = RegDeleteKeyA(root, key.c_str());
  RegCloseKey(root);
  if (deleted != ERROR_SUCCESS) {
    ShowCannotRemove(key, directory);
    return;
  }

  DeletePlainFiles(directory);
  if (!RemoveDirectoryA(directory.c_str())) {
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, "Cannot remove %s.\nRemove directory manually.", directory.c_str());
    SetupMessageBox(text, MB_OK | MB_ICONERROR);
    return;
  }
  std::string product = key;
  const auto insert = product.find("(Insert");
  if (insert != std::string::npos) product.erase(insert);
  char text[MAX_PATH + 64];
  std::snprintf(text, sizeof text, "%s removed succesfully.", product.c_str());
  SetupMessageBox(text, MB_OK | MB_ICONINFORMATION);
}
