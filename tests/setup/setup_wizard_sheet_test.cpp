// The wizard "Setup" driven in this process over a stand-in main window: it is first shown
// already centred (never at its default place over the main window's title), and each page offers
// its wizard buttons.
#include <windows.h>

#include <string>

#include "platform/classlib/wnd.h"
#include "setup/ui/setup_wizard.h"
#include "setup_fixture.h"

using namespace setup_test;

namespace {

constexpr int kIdBack = 0x3023;
constexpr int kIdNext = 0x3024;
constexpr int kIdFinish = 0x3025;

struct ButtonState {
  bool back = false, backEnabled = false, next = false, finish = false, cancel = false;
};

struct Observed {
  HWND sheet = nullptr;
  RECT firstShown{};  // where the sheet was when it first became visible
  RECT running{};
  std::string welcomeCaption, goCaption;
  ButtonState welcome, go;
  int step = 0;
};
Observed g_seen;
HHOOK g_hook = nullptr;

bool IsDialog(HWND hwnd) {
  char name[16] = {};
  GetClassNameA(hwnd, name, sizeof name);
  return std::string(name) == "#32770";
}

// Records the first top-level dialog of this thread to be shown, and where it was at that moment.
LRESULT CALLBACK WatchShow(int code, WPARAM wParam, LPARAM lParam) {
  const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && !g_seen.sheet && call->message == WM_SHOWWINDOW && call->wParam &&
      !(GetWindowLongW(call->hwnd, GWL_STYLE) & WS_CHILD) && IsDialog(call->hwnd)) {
    g_seen.sheet = call->hwnd;
    GetWindowRect(call->hwnd, &g_seen.firstShown);
  }
  return CallNextHookEx(g_hook, code, wParam, lParam);
}

std::string TextOf(HWND hwnd) {
  char text[256] = {};
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

ButtonState Buttons(HWND sheet) {
  auto shown = [&](int id) { return GetDlgItem(sheet, id) && IsWindowVisible(GetDlgItem(sheet, id)); };
  return {shown(kIdBack), IsWindowEnabled(GetDlgItem(sheet, kIdBack)) != FALSE, shown(kIdNext), shown(kIdFinish),
          shown(IDCANCEL)};
}

void Press(HWND sheet, int id) {
  PostMessageA(sheet, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(sheet, id)));
}

// Welcome: note the buttons, Next; installation page: note them, Cancel (the quit question is
// answered OK by the fixture's capture).
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
  Observed& s = g_seen;
  if (!s.sheet || !IsWindowVisible(s.sheet)) return;
  if (s.step == 0 && TextOf(s.sheet) == "Welcome") {
    GetWindowRect(s.sheet, &s.running);
    s.welcomeCaption = TextOf(s.sheet);
    s.welcome = Buttons(s.sheet);
    Press(s.sheet, kIdNext);
    s.step = 1;
  } else if (s.step == 1 && TextOf(s.sheet) == "Installation") {
    s.goCaption = TextOf(s.sheet);
    s.go = Buttons(s.sheet);
    Press(s.sheet, IDCANCEL);
    s.step = 2;
  }
}

}  // namespace

TEST(setup_wizard_sheet, first_shown_centred_over_main_window_with_wizard_buttons) {
  BoxCapture capture;  // answers the quit question with OK
  g_seen = Observed{};
  const RECT mainRect{40, 30, 1040, 830};
  HWND main = CreateWindowExW(0, L"Static", L"main", WS_POPUP | WS_VISIBLE, mainRect.left, mainRect.top,
                              mainRect.right - mainRect.left, mainRect.bottom - mainRect.top, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(main, nullptr);
  CWnd owner;
  owner.Attach(main);
  g_hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchShow, nullptr, GetCurrentThreadId());
  ASSERT_NE(g_hook, nullptr);
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, Tick);

  const INT_PTR result = RunSetupWizard(&owner);

  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(g_hook);
  owner.Detach();
  DestroyWindow(main);

  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(g_seen.step, 2) << "the script did not get through both pages";
  // Shown where it runs, and that is the middle of the main window.
  const RECT& first = g_seen.firstShown;
  EXPECT_EQ(first.left, g_seen.running.left);
  EXPECT_EQ(first.top, g_seen.running.top);
  const int width = first.right - first.left;
  const int height = first.bottom - first.top;
  EXPECT_NEAR(first.left, (mainRect.left + mainRect.right) / 2 - width / 2, 1);
  EXPECT_NEAR(first.top, (mainRect.top + mainRect.bottom) / 2 - height / 2, 1);

  EXPECT_EQ(g_seen.welcomeCaption, "Welcome");
  EXPECT_TRUE(g_seen.welcome.back && g_seen.welcome.backEnabled && g_seen.welcome.next && g_seen.welcome.cancel);
  EXPECT_FALSE(g_seen.welcome.finish);
  EXPECT_EQ(g_seen.goCaption, "Installation");
  EXPECT_TRUE(g_seen.go.back && g_seen.go.backEnabled && g_seen.go.next && g_seen.go.cancel);
  EXPECT_FALSE(g_seen.go.finish);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text.rfind("Setup is not complete.", 0), 0u) << capture.boxes[0].text;
}

namespace {

// Next on both pages with no application manager registered; Finish if a completion page came.
struct FailedRun {
  int step = 0;
  bool sawCompletion = false;
};
FailedRun g_failed;

void CALLBACK TickWithoutManager(HWND, UINT, UINT_PTR, DWORD) {
  FailedRun& f = g_failed;
  HWND sheet = g_seen.sheet;
  if (!sheet || !IsWindowVisible(sheet)) return;
  const std::string title = TextOf(sheet);
  if (f.step == 0 && title == "Welcome") {
    Press(sheet, kIdNext);
    f.step = 1;
  } else if (f.step == 1 && title == "Installation") {
    Press(sheet, kIdNext);
    f.step = 2;
  } else if (title == "Installation completed") {
    f.sawCompletion = true;
    Press(sheet, kIdFinish);
  }
}

}  // namespace

// Without the application manager the installation page shows why and setup ends there: no
// "Installation completed" after a failure.
TEST(setup_wizard_sheet, a_failed_installation_ends_the_wizard) {
  SetAppPathsValue(nullptr);
  BoxCapture capture;
  g_seen = Observed{};
  g_failed = FailedRun{};
  HWND main = CreateWindowExW(0, L"Static", L"main", WS_POPUP | WS_VISIBLE, 40, 30, 1000, 800, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(main, nullptr);
  CWnd owner;
  owner.Attach(main);
  g_hook = SetWindowsHookExW(WH_CALLWNDPROC, WatchShow, nullptr, GetCurrentThreadId());
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, TickWithoutManager);

  const INT_PTR result = RunSetupWizard(&owner);

  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(g_hook);
  owner.Detach();
  DestroyWindow(main);

  EXPECT_EQ(g_failed.step, 2);
  EXPECT_FALSE(g_failed.sawCompletion);
  EXPECT_EQ(result, IDCANCEL);
  ASSERT_EQ(capture.boxes.size(), 1u);
  EXPECT_EQ(capture.boxes[0].text, "Please install Microsoft Windows CE Services.");
  EXPECT_EQ(capture.boxes[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}
