// Finding and starting the application manager through its App Paths registry entry.
#include "setup/app_manager.h"

#include "setup/resource.h"
#include "setup/run_program.h"
#include "setup/setup_folder.h"
#include "setup/setup_message_box.h"

namespace {

// The key's default value as a string, or false.
bool ReadAppManagerPath(std::string& out) {
  HKEY key = nullptr;
  // Created (empty) when missing, like the system's own look-ups of App Paths.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kAppManagerKey, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  char value[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  // The stored value need not be zero-terminated: the extra byte of the buffer ends it.
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  out.assign(value);
  return !out.empty();
}

}  // namespace

BOOL GetAppManagerLocation(BOOL folderOnly, std::string& out) {
  std::string path;
  bool ok = ReadAppManagerPath(path);
  if (ok && folderOnly) {
    ok = path.find('\\') != std::string::npos;
    if (ok) path = FolderOfPath(path);
  }
  if (!ok) {
    SetupMessageBox(kNoAppManagerText, MB_OK | MB_ICONERROR);
    return FALSE;
  }
  out = path;
  return TRUE;
}

std::string AppManagerParameters(const std::string& iniPath, BOOL report) {
  std::string parameters = report ? "/report " : "";
  return parameters + "\"" + iniPath + "\"";
}

BOOL StartAppManager(const std::string& iniPath, BOOL report) {
  std::string program;
  if (!GetAppManagerLocation(FALSE, program)) return FALSE;
  return RunProgram(program, AppManagerParameters(iniPath, report), IDS_INSTALL_START_FAILED);
}
