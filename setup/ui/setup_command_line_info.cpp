// Switches go to setup's own table; other parameters are ignored.
#include "setup/ui/setup_command_line_info.h"

#include <string>

#include "platform/classlib/library_text.h"

void CSetupCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL) {
  if (!param) return;
  std::wstring text = param;
  // A switch in double quotes ("/U..." as a shortcut or a shell may write it) is the same switch.
  if (!flag && text.size() > 1 && text[0] == L'"' && (text[1] == L'/' || text[1] == L'-')) {
    std::wstring bare;
    for (size_t k = 2; k < text.size(); ++k)
      if (text[k] != L'"') bare += text[k];
    text = bare;
    flag = TRUE;
  }
  if (flag) ApplySetupSwitch(AfxAnsiFromWide(text.c_str()), m_switches);
}
