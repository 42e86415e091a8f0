// WM_HIBERNATE: delivered to each top-level window of the process (not to child windows), sent at
// once by Handheld_SendHibernate and posted by the low-memory watcher.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/handheld/handheld.h"
#include "tests/platform/handheld/test_frame.h"
#include "tests/platform/support/message_pump.h"

using krovel::testbench::TestFrame;

TEST(hibernate, sent_to_every_top_level_window_of_the_process) {
  TestFrame first;
  TestFrame second;
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, first.hwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_GE(Handheld_SendHibernate(), 2);
  EXPECT_EQ(first.hibernations, 1);
  EXPECT_EQ(second.hibernations, 1);
}

TEST(hibernate, low_memory_watcher_posts_the_message) {
  TestFrame frame;
  ASSERT_TRUE(Handheld_StartLowMemoryWatch());
  EXPECT_TRUE(Handheld_StartLowMemoryWatch());  // a second start changes nothing
  Handheld_SimulateLowMemory();
  EXPECT_TRUE(krovel::testbench::PumpUntil([&] { return frame.hibernations > 0; }, 3000));
  Handheld_StopLowMemoryWatch();
  krovel::testbench::PumpPending();
  EXPECT_EQ(frame.hibernations, 1);
  Handheld_SimulateLowMemory();  // stopped: nothing more arrives
  krovel::testbench::PumpPending();
  EXPECT_EQ(frame.hibernations, 1);
}
