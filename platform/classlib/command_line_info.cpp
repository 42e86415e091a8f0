// The library's own command-line parser: the first non-switch parameter is the file to open.
#include "platform/classlib/command_line_info.h"

#include <cwchar>

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL flag, BOOL last) {
  if (flag)
    ParseParamFlag(param);
  else
    ParseParamNotFlag(param);
  ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const wchar_t* param) {
  if (_wcsicmp(param, L"nologo") == 0) m_bShowSplash = FALSE;
}

void CCommandLineInfo::ParseParamNotFlag(const wchar_t* param) {
  if (!m_strFileName.empty()) return;
  std::wstring name = param;
  // Parameters keep their quotes (see ParseCommandLine); the file name does not.
  if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"') name = name.substr(1, name.size() - 2);
  m_strFileName = name;
}

void CCommandLineInfo::ParseLast(BOOL last) {
  if (last && m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
}
