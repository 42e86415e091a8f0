// Entry point of every Wine-run GoogleTest program: the Windows tree links with -municode, so the
// C runtime calls wmain. Turns off the system's error dialogs so a failing test ends instead of waiting.
#include <windows.h>

#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
