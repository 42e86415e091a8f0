// The runner's pokes and screenshot requests as the command line gives them.
#include <gtest/gtest.h>

#include "run_options.h"

namespace krovel::tools {
namespace {

TEST(run_options, pokes_in_decimal_and_hexadecimal_within_their_ranges) {
    struct Case {
        const char* spec;
        bool ok;
        uint16_t address;
        uint8_t value;
    };
    const Case cases[] = {
        {"16384,255", true, 16384, 255},
        {"0x5C3A,0x0F", true, 0x5C3A, 0x0F},
        {"0XFFFF,0", true, 0xFFFF, 0},
        {"0,0", true, 0, 0},
        {"010,010", true, 10, 10},
        {"65536,0", false, 0, 0},
        {"1,256", false, 0, 0},
        {"1,0x100", false, 0, 0},
        {"99999999999999999999,1", false, 0, 0},
        {"1", false, 0, 0},
        {",1", false, 0, 0},
        {"1,", false, 0, 0},
        {"-1,1", false, 0, 0},
        {"1,2,3", false, 0, 0},
        {"0x,1", false, 0, 0},
        {"12a,1", false, 0, 0},
        {" 1,1", false, 0, 0},
    };
    for (const Case& c : cases) {
        Poke poke;
        std::string error;
        ASSERT_EQ(ParsePoke(c.spec, poke, error), c.ok) << c.spec;
        if (c.ok) {
            EXPECT_EQ(poke.address, c.address) << c.spec;
            EXPECT_EQ(poke.value, c.value) << c.spec;
        } else {
            EXPECT_NE(error.find(c.spec), std::string::npos) << error;
        }
    }
}

TEST(run_options, screenshot_requests) {
    ScreenshotAt shot;
    std::string error;
    ASSERT_TRUE(ParseScreenshotAt("0:start.png", shot, error));
    EXPECT_EQ(shot.frame, 0);
    EXPECT_EQ(shot.file, "start.png");
    ASSERT_TRUE(ParseScreenshotAt("9000000000:dir/c:d.png", shot, error));  // beyond 32 bits; a colon in the name
    EXPECT_EQ(shot.frame, 9000000000LL);
    EXPECT_EQ(shot.file, "dir/c:d.png");
    for (const char* bad : {"5", "5:", ":x.png", "x:y.png", "-5:x.png", "0x10:x.png", "99999999999999999999:x.png"})
        EXPECT_FALSE(ParseScreenshotAt(bad, shot, error)) << bad;

    ScreenshotsEvery every;
    ASSERT_TRUE(ParseScreenshotsEvery("50:film", every, error));
    EXPECT_EQ(every.every, 50);
    EXPECT_EQ(every.folder, "film");
    for (const char* bad : {"0:film", "50", "50:", ":film"})
        EXPECT_FALSE(ParseScreenshotsEvery(bad, every, error)) << bad;
    EXPECT_EQ(EveryScreenshotPath("film", 50), "film/frame-00000050.png");
    EXPECT_EQ(EveryScreenshotPath("film", 1234567890123LL), "film/frame-1234567890123.png");
}

}  // namespace
}  // namespace krovel::tools
