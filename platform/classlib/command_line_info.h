// The parsed command line: the shell command (new document or open a file) and the file name.
// CWinApp::ParseCommandLine calls ParseParam once per parameter; programs override it to take
// their own switches and pass the rest on.
#pragma once

#include <windows.h>

#include <string>

class CCommandLineInfo {
 public:
  enum { FileNew, FileOpen, FileNothing = -1 };

  virtual ~CCommandLineInfo() = default;

  // `param` is one parameter; for a switch (it began with '/' or '-') without that character.
  // `last` is true for the last parameter.
  virtual void ParseParam(const wchar_t* param, BOOL flag, BOOL last);

  int m_nShellCommand = FileNew;
  std::wstring m_strFileName;
  BOOL m_bShowSplash = TRUE;

 protected:
  void ParseParamFlag(const wchar_t* param);
  void ParseParamNotFlag(const wchar_t* param);
  void ParseLast(BOOL last);
};
