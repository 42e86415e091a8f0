// The common-controls update wizard, driven in this process: Finish reads "Update", starts the
// updater from the setup folder and becomes "&Close"; Cancel before that asks first.
#include <windows.h>

#include <string>

#include "setup/setup_folder.h"
#include "setup/ui/update_page.h"
#include "setup_fixture.h"

using namespace setup_test;

namespace {

constexpr int kIdFinish = 0x3025;

// One scripted step per timer tick while the sheet runs modally.
struct Script {
  int step = 0;
  std::string finishBefore, finishAfter, status;
  bool sheetSeenAfterFirstCancel = false;
  bool startUpdater = true;
};
Script g_script;

HWND ActiveSheet() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lParam) -> BOOL {
        char name[16] = {};
        GetClassNameA(hwnd, name, sizeof name);
        if (std::string(name) == "#32770" && IsWindowVisible(hwnd)) {
          *reinterpret_cast<HWND*>(lParam) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string ItemText(HWND parent, int id) {
  char text[256] = {};
  HWND item = GetDlgItem(parent, id);
  if (!item) {
    // Page controls sit in the page, a child dialog of the sheet.
    for (HWND child = GetWindow(parent, GW_CHILD); child && !item; child = GetWindow(child, GW_HWNDNEXT))
      item = GetDlgItem(child, id);
  }
  if (item) GetWindowTextA(item, text, sizeof text);
  return text;
}

void Press(HWND sheet, int id) {
  PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(sheet, id)));
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  HWND sheet = ActiveSheet();
  if (!sheet) return;
  Script& s = g_script;
  if (s.startUpdater) {
    if (s.step == 0) {
      s.finishBefore = ItemText(sheet, kIdFinish);
      Press(sheet, kIdFinish);
      s.step = 1;
    } else if (s.step == 1 && !ItemText(sheet, 1023).empty()) {
      s.status = ItemText(sheet, 1023);
      s.finishAfter = ItemText(sheet, kIdFinish);
      Press(sheet, IDCANCEL);
      s.step = 2;
    }
  } else {
    if (s.step == 0) {
      Press(sheet, IDCANCEL);  // answered Cancel: the sheet stays
      s.step = 1;
    } else if (s.step == 1) {
      s.sheetSeenAfterFirstCancel = true;
      Press(sheet, IDCANCEL);  // answered OK: the sheet closes
      s.step = 2;
    }
  }
}

class setup_update_page : public ::testing::Test {
 protected:
  void SetUp() override {
    g_script = Script{};
    record = GetSetupFolder() + "appmgr-parameters.txt";  // where the updater stand-in runs
    DeleteFileA(record.c_str());
  }
  void TearDown() override { DeleteFileA(record.c_str()); }

  BOOL RunScripted() {
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, Tick);
    const BOOL started = RunComctlUpdate(nullptr);
    KillTimer(nullptr, timer);
    return started;
  }

  std::string record;
  BoxCapture capture;
};

}  // namespace

TEST_F(setup_update_page, finish_starts_updater_then_reads_close) {
  EXPECT_TRUE(RunScripted());
  EXPECT_EQ(g_script.finishBefore, "Update");
  EXPECT_EQ(g_script.finishAfter, "&Close");
  EXPECT_EQ(g_script.status, "Press Close to return to Setup.");
  EXPECT_TRUE(capture.boxes.empty());  // Cancel after the start closes without asking
  EXPECT_TRUE(WaitUntilExists(record));
}

TEST_F(setup_update_page, cancel_before_update_asks_and_ends_setup_on_ok) {
  g_script.startUpdater = false;
  capture.answers = {IDCANCEL, IDOK};
  EXPECT_FALSE(RunScripted());
  EXPECT_TRUE(g_script.sheetSeenAfterFirstCancel);
  ASSERT_EQ(capture.boxes.size(), 2u);
  EXPECT_EQ(capture.boxes[0].text.rfind("You did not update COMCTL32.DLL yet.\n\nIf you press OK now", 0), 0u)
      << capture.boxes[0].text;
  EXPECT_EQ(capture.boxes[0].type, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
  EXPECT_FALSE(Exists(record));
}
