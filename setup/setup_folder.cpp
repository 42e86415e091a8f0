// The setup folder and the program's own path, both from the running module's file name.
#include "setup/setup_folder.h"

#include <windows.h>

std::string FolderOfPath(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  if (slash == std::string::npos) return "\\";
  return path.substr(0, slash + 1);
}

std::string GetSetupProgramPath() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  // A path that does not fit is cut by the system; treat it as no path at all.
  if (n == 0 || n >= MAX_PATH) return {};
  return std::string(buffer, n);
}

std::string GetSetupFolder() { return FolderOfPath(GetSetupProgramPath()); }
