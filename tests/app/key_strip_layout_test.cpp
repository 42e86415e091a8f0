// The key strip's hit test: the large keys' x ranges, the catch-all space key and the small
// speed keys, for each PanelShift.
#include <gtest/gtest.h>

#include "app/key_strip_layout.h"

using namespace krovel::app;

namespace {
const uint16_t kSpeedKeys[10] = {'Q', 'A', 'O', 'P', 'M', '1', '2', '3', '4', 'Z'};
}

TEST(key_strip, taps_send_the_key_under_the_stylus)
{
    const struct {
        int shift, x, y, code;
    } cases[] = {
        {0, 130, 10, VK_RIGHT},  {0, 239, 10, VK_SPACE},  {0, 199, 10, VK_SPACE},
        {0, 1, 10, VK_SPACE},    {0, 119, 10, VK_SPACE},  {0, 40, 10, VK_LEFT},
        {0, 200, 10, VK_RETURN}, {0, 238, 10, VK_SPACE},  {0, 130, 53, VK_SPACE},  // last pixel row of the upper row
        {0, 100, 60, 'M'},                                                         // speed key 4
        {0, 230, 60, 'Z'},                                                         // speed key 9
        {0, 5, 54, 'Q'},         {24, 130, 30, '1'},                               // 48 high: y 30 is in the lower row
        {24, 130, 28, VK_RIGHT}, {24, 130, 29, VK_SPACE}, {-24, 130, 70, VK_RIGHT},  // 96 high
        {-24, 60, 78, 'O'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " at " << c.x << "," << c.y);
        EXPECT_EQ(KeyAt(c.x, c.y, c.shift, kSpeedKeys).code, c.code);
    }
}

TEST(key_strip, rectangles_of_the_outer_small_keys)
{
    const RECT first = SmallKey(0, 0, kSpeedKeys).rect;
    const RECT last = SmallKey(9, 0, kSpeedKeys).rect;
    EXPECT_EQ(first.left, 2);
    EXPECT_EQ(first.right, 23);
    EXPECT_EQ(last.left, 216);
    EXPECT_EQ(last.right, 238);
    EXPECT_EQ(SmallKey(4, -24, kSpeedKeys).rect.top, 78);
    EXPECT_EQ(SmallKey(4, -24, kSpeedKeys).rect.bottom, 95);
    EXPECT_EQ(LargeKey(2, 24).rect.bottom, 29);
}
