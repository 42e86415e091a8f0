// The application's run loop: idle processing with its count until it wants no more, restarting
// after a message that ends idle time but not after the null message; the pump's quit; the idle
// classification of messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_app.h"

namespace {

class LoopApp : public TestApp {
 public:
  std::vector<std::string> log;
  int phase = 0;
  int translated = 0;

  BOOL OnIdle(LONG count) override {
    log.push_back("idle " + std::to_string(count));
    BOOL more = CWinApp::OnIdle(count);
    if (!more && phase == 0) {
      phase = 1;
      PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);  // ends idle time
    } else if (!more && phase == 1) {
      phase = 2;
      PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);  // does not
      PostThreadMessageW(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    }
    return more;
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_APP) log.push_back("app");
    if (msg->message == WM_NULL && msg->hwnd == nullptr) log.push_back("null");
    if (msg->message == WM_APP + 1) {
      log.push_back("quit");
      PostQuitMessage(7);
      return TRUE;
    }
    return CWinApp::PreTranslateMessage(msg);
  }
};

TEST(classlib_run_loop, idle_processing_restarts_after_idle_ending_messages) {
  DrainQueue();
  LoopApp app;
  EXPECT_EQ(app.Run(), 7) << "the quit code is the exit step's result";
  // WM_APP+1 ends idle time, but the quit follows before the queue is empty.
  const std::vector<std::string> expected = {"idle 0", "idle 1", "app", "idle 0", "idle 1", "null", "quit"};
  EXPECT_EQ(app.log, expected);
}

TEST(classlib_run_loop, pump_step_reports_the_quit_message) {
  DrainQueue();
  TestApp app;
  PostThreadMessageW(GetCurrentThreadId(), WM_APP, 3, 0);
  PostQuitMessage(5);
  EXPECT_TRUE(app.PumpMessage());
  EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_APP));
  EXPECT_FALSE(app.PumpMessage());
  EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(app.ExitInstance(), 5);
}

TEST(classlib_run_loop, idle_message_classification) {
  TestApp app;
  struct Case {
    UINT message;
    BOOL endsIdle;
  } cases[] = {
      {WM_NULL, FALSE},   {WM_PAINT, FALSE}, {0x0118, FALSE},  // caret blink timer
      {WM_KEYDOWN, TRUE}, {WM_TIMER, TRUE},  {WM_COMMAND, TRUE},
      {WM_APP, TRUE},     {0x03BD, TRUE},  // wave buffer done
  };
  for (const Case& c : cases) {
    MSG msg{nullptr, c.message, 0, 0, 0, {0, 0}};
    EXPECT_EQ(app.IsIdleMessage(&msg), c.endsIdle) << "message " << c.message;
  }
  MSG move{nullptr, WM_MOUSEMOVE, 0, 0, 0, {10, 20}};
  EXPECT_TRUE(app.IsIdleMessage(&move));
  EXPECT_FALSE(app.IsIdleMessage(&move)) << "a move to the same place";
  move.pt.x = 11;
  EXPECT_TRUE(app.IsIdleMessage(&move));
}

TEST(classlib_run_loop, wait_cursor_nests) {
  TestApp app;
  app.BeginWaitCursor();
  {
    CWaitCursor inner;
    EXPECT_EQ(app.m_nWaitCursorCount, 2);
  }
  EXPECT_EQ(app.m_nWaitCursorCount, 1);
  app.EndWaitCursor();
  app.EndWaitCursor();  // one too many: stays at 0
  EXPECT_EQ(app.m_nWaitCursorCount, 0);
}

TEST(classlib_strings, string_resources_and_code_page_conversion) {
  TestApp app;
  EXPECT_EQ(AfxLoadString(600), L"Hello from the resources");
  std::wstring missing = L"x";
  EXPECT_FALSE(AfxLoadString(61999, missing));
  EXPECT_TRUE(missing.empty());
  EXPECT_EQ(AfxLoadStringA(600), "Hello from the resources");
  EXPECT_EQ(AfxAnsiFromWide(AfxWideFromAnsi("Setup 1.0")), "Setup 1.0");
  EXPECT_EQ(AfxFormat(L"%ls [%d]", L"Out of memory.", 3014), L"Out of memory. [3014]");
  EXPECT_EQ(AfxFormat(L"%s [%d]", L"Out of memory.", 3014), L"Out of memory. [3014]") << "%s is wide too";
  EXPECT_EQ(AfxFormat(L"%s", std::wstring(600, L'x').c_str()).size(), 600u) << "longer than the first buffer";
}

}  // namespace
