// setup's switches (given without "/" or "-") and the setup folder of a program path.
#include <gtest/gtest.h>

#include "setup/setup_folder.h"
#include "setup/setup_switches.h"

TEST(setup_switches, letters_in_either_case)
{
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

TEST(setup_folder, cut_after_last_backslash)
{
  EXPECT_EQ(FolderOfPath("D:\\CD\\setup.exe"), "D:\\CD\\");
  EXPECT_EQ(FolderOfPath("setup.exe"), "\\");
  EXPECT_EQ(FolderOfPath("D:\\setup.exe"), "D:\\");
  EXPECT_EQ(GetSetupFolder().back(), '\\');
}
