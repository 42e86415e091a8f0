// The common-controls version check: the comparison table and reading a real version resource.
#include <windows.h>

#include <gtest/gtest.h>

#include "setup/version_check.h"

TEST(setup_version, at_least_4_71_table) {
  struct Case {
    const char* installed;
    BOOL passes;
  } cases[] = {
      {"4.72.3110.1", TRUE},  {"5.80", TRUE}, {"4.71", TRUE}, {"6.0.2600.0", TRUE}, {"4.71.0", TRUE},
      {"4.70.1146.0", FALSE}, {"4", FALSE},   {"", FALSE},    {"no digits", FALSE}, {"3.99", FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(IsVersionAtLeast(c.installed, "4.71"), c.passes) << c.installed;
}

TEST(setup_version, parse_collects_numbers_and_stops_at_max) {
  unsigned numbers[10] = {};
  ASSERT_EQ(ParseVersion("5, 80, 2600", numbers, 10), 3);
  EXPECT_EQ(numbers[0], 5u);
  EXPECT_EQ(numbers[1], 80u);
  EXPECT_EQ(numbers[2], 2600u);
  EXPECT_EQ(ParseVersion("1.2.3.4.5", numbers, 2), 2);
  EXPECT_EQ(numbers[1], 2u);
  ASSERT_EQ(ParseVersion("99999999999999999999.1", numbers, 10), 2);
  EXPECT_EQ(numbers[0], 0xFFFFFFFFu);
}

TEST(setup_version, reads_file_version_of_system_dll) {
  const std::string version = GetFileVersionString("Comctl32.dll");
  EXPECT_FALSE(version.empty());
  EXPECT_TRUE(IsComctlRecentEnough()) << version;
  EXPECT_EQ(GetFileVersionString("no-such-file.dll"), "");
}
