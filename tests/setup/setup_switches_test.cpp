// setup's switches (given without "/" or "-") and the setup folder of a program path.
#include <gtest/gtest.h>

#include "setup/setup_folder.h"
#include "setup/setup_switches.h"
#include "setup/ui/setup_command_line_info.h"

TEST(setup_switches, letters_in_either_case) {
  SetupSwitches s;
  for (const char* text : {"Uc:\\p\\uninstall.ini", "r", "C", "s", "Mc:\\m", "oC:\\o\\", "Xjunk", ""})
    ApplySetupSwitch(text, s);
  EXPECT_EQ(s.uninstallPath, "c:\\p\\uninstall.ini");
  EXPECT_TRUE(s.report);
  EXPECT_EQ(s.folderM, "c:\\m\\");
  EXPECT_EQ(s.folderO, "C:\\o\\");

  SetupSwitches lower;
  ApplySetupSwitch("uD:\\x.ini", lower);
  EXPECT_EQ(lower.uninstallPath, "D:\\x.ini");
  EXPECT_FALSE(lower.report);
}

// The command line's parameters as the class library hands them over: a switch written in double
// quotes arrives as a plain parameter and still counts; other plain parameters do not.
TEST(setup_switches, quoted_switches_work_like_bare_ones) {
  struct Case {
    const wchar_t* param;
    BOOL flag;
    const char* uninstallPath;
  };
  const Case cases[] = {
      {L"Uc:\\p\\uninstall.ini", TRUE, "c:\\p\\uninstall.ini"},
      {L"\"/Uc:\\p q\\uninstall.ini\"", FALSE, "c:\\p q\\uninstall.ini"},
      {L"\"-uc:\\p\\uninstall.ini\"", FALSE, "c:\\p\\uninstall.ini"},
      {L"\"/U\"c:\\p\\uninstall.ini", FALSE, "c:\\p\\uninstall.ini"},
      {L"\"c:\\p\\uninstall.ini\"", FALSE, ""},
      {L"Uc:\\p\\uninstall.ini", FALSE, ""},
  };
  for (const Case& c : cases) {
    CSetupCommandLineInfo info;
    info.ParseParam(c.param, c.flag, TRUE);
    EXPECT_EQ(info.m_switches.uninstallPath, c.uninstallPath) << c.uninstallPath;
  }
  CSetupCommandLineInfo report;
  report.ParseParam(L"\"/r\"", FALSE, TRUE);
  EXPECT_TRUE(report.m_switches.report);
}

TEST(setup_folder, cut_after_last_backslash) {
  EXPECT_EQ(FolderOfPath("D:\\CD\\setup.exe"), "D:\\CD\\");
  EXPECT_EQ(FolderOfPath("setup.exe"), "\\");
  EXPECT_EQ(FolderOfPath("D:\\setup.exe"), "D:\\");
  EXPECT_EQ(GetSetupFolder().back(), '\\');
}
