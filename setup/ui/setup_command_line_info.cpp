// Switches go to setup's own table; other parameters are ignored.
#include "setup/ui/setup_command_line_info.h"

#include "platform/classlib/library_text.h"

void CSetupCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL)
{
  if (flag && param) ApplySetupSwitch(AfxAnsiFromWide(param), m_switches);
}
