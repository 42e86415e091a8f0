// CZoomer: clamped reads and writes, count limits and the nearest-size choice.
#include <gtest/gtest.h>

#include "framework/zoomer.h"

TEST(framework_zoomer, defaults_are_four_point_sizes) {
  CZoomer z;
  EXPECT_EQ(z.GetCount(), 4);
  EXPECT_EQ(z.GetIndex(), 0);
  const int expected[] = {80, 100, 120, 140};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(z.GetValue(i), expected[i]);
}

TEST(framework_zoomer, reads_and_index_clamp_to_the_table) {
  CZoomer z;
  EXPECT_EQ(z.GetValue(-1), 80);
  EXPECT_EQ(z.GetValue(4), 140);
  EXPECT_EQ(z.GetValue(1000), 140);
  z.SetIndex(-5);
  EXPECT_EQ(z.GetIndex(), 0);
  z.SetIndex(9);
  EXPECT_EQ(z.GetIndex(), 3);
}

TEST(framework_zoomer, writes_outside_the_count_change_nothing) {
  CZoomer z;
  z.SetValue(4, 999);
  z.SetValue(-1, 999);
  for (int i = 0; i < 4; ++i) EXPECT_NE(z.GetValue(i), 999);
  z.SetValue(3, 160);
  EXPECT_EQ(z.GetValue(3), 160);
}

TEST(framework_zoomer, count_is_limited_to_1_to_32_and_keeps_entries) {
  struct Case {
    int n, count;
  } cases[] = {{0, 1}, {-3, 1}, {1, 1}, {32, 32}, {40, 32}, {7, 7}};
  for (const auto& c : cases) {
    CZoomer z;
    z.SetCount(c.n);
    EXPECT_EQ(z.GetCount(), c.count) << "SetCount(" << c.n << ")";
  }
  CZoomer z;
  z.SetCount(1);
  z.SetCount(4);
  EXPECT_EQ(z.GetValue(3), 140);
}

TEST(framework_zoomer, select_nearest_prefers_the_lower_index_on_ties) {
  struct Case {
    int size, index;
  } cases[] = {{90, 0}, {130, 2}, {200, 3}, {0, 0}, {101, 1}, {111, 2}, {110, 1}};
  for (const auto& c : cases) {
    CZoomer z;
    z.SetIndex(3);
    z.SelectNearest(c.size);
    EXPECT_EQ(z.GetIndex(), c.index) << "SelectNearest(" << c.size << ")";
  }
}

TEST(framework_zoomer, select_nearest_keeps_the_index_when_nothing_is_near_enough) {
  // Every distance is at least the starting best of 100000: no entry is chosen.
  CZoomer z;
  z.SetIndex(2);
  z.SelectNearest(100140);
  EXPECT_EQ(z.GetIndex(), 2);
  z.SelectNearest(-100000);
  EXPECT_EQ(z.GetIndex(), 2);
  z.SelectNearest(100139);
  EXPECT_EQ(z.GetIndex(), 3);
}
