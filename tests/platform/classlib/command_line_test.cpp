// Command-line splitting: switches lose their '/' or '-' and their quotes, other parameters keep
// theirs; the library's parser takes the first file name and switches to opening it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "test_app.h"

namespace {

struct Recorder : CCommandLineInfo {
  std::vector<std::tuple<std::wstring, bool, bool>> seen;
  void ParseParam(const wchar_t* param, BOOL flag, BOOL last) override {
    seen.emplace_back(param, flag != FALSE, last != FALSE);
    CCommandLineInfo::ParseParam(param, flag, last);
  }
};

struct Case {
  const wchar_t* line;
  std::vector<std::tuple<std::wstring, bool, bool>> params;
  int command;
  const wchar_t* fileName;
};

TEST(classlib_command_line, parameters_switches_and_shell_command) {
  TestApp app;
  const Case cases[] = {
      {L"", {}, CCommandLineInfo::FileNew, L""},
      {L"\"\\My Documents\\a game.sna\"",
       {{L"\"\\My Documents\\a game.sna\"", false, true}},
       CCommandLineInfo::FileOpen,
       L"\\My Documents\\a game.sna"},
      {L"/U\"C:\\Spectrum Emulator\\uninstall.ini\" -r  file.z80",
       {{L"UC:\\Spectrum Emulator\\uninstall.ini", true, false}, {L"r", true, false}, {L"file.z80", false, true}},
       CCommandLineInfo::FileOpen,
       L"file.z80"},
      {L"\"\"", {{L"\"\"", false, true}}, CCommandLineInfo::FileNew, L""},
      {L"-c game.tap other.sna",
       {{L"c", true, false}, {L"game.tap", false, false}, {L"other.sna", false, true}},
       CCommandLineInfo::FileOpen,
       L"game.tap"},
  };
  for (const Case& c : cases) {
    app.m_lpCmdLine = c.line;
    Recorder info;
    app.ParseCommandLine(info);
    EXPECT_EQ(info.seen, c.params) << "line: " << testing::PrintToString(std::wstring(c.line));
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.fileName);
  }
}

}  // namespace
