// RunProgram: the shell starts the program; the user decides whether a failure is retried.
#include "setup/run_program.h"

#include <shellapi.h>

#include "platform/classlib/library_text.h"
#include "setup/setup_message_box.h"
#include "platform/classlib/win_app.h"

BOOL RunProgram(const std::string& file, const std::string& parameters, UINT errorTextId) {
  CWaitCursor wait;
  for (;;) {
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, file.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32) return TRUE;
    if (SetupMessageBox(AfxLoadStringA(errorTextId), MB_RETRYCANCEL | MB_ICONERROR) != IDRETRY) return FALSE;
  }
}
