// CSetupCommandLineInfo: setup's own reading of its command line. Only switches count, also when
// written in double quotes; the class library's switches are not recognised.
#pragma once

#include "platform/classlib/command_line_info.h"
#include "setup/setup_switches.h"

class CSetupCommandLineInfo : public CCommandLineInfo {
 public:
  SetupSwitches m_switches;

  void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override;
};
