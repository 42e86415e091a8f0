// Real-speed pacing on a clock of its own: one frame per 20 ms, small lateness made up, a long
// stall forgotten rather than raced through, and no pacing at all while the setting is off.
#include <gtest/gtest.h>

#include "app/real_speed.h"

using krovel::app::RealSpeedPacer;

namespace {
constexpr int64_t kPeriod = RealSpeedPacer::kFramePeriodUs;

// Frames a loop that checks every stepUs gets in durationUs.
int FramesIn(RealSpeedPacer& pacer, int64_t durationUs, int64_t stepUs)
{
    int frames = 0;
    for (int64_t t = 0; t < durationUs; t += stepUs) {
        if (pacer.TakeFrame(t)) {
            ++frames;
        }
    }
    return frames;
}
}  // namespace

TEST(real_speed, runs_fifty_frames_a_second_however_often_it_is_asked)
{
    for (int64_t step : {100, 1000, 7000, 19999}) {
        RealSpeedPacer pacer;
        const int frames = FramesIn(pacer, 5 * 1000000, step);
        EXPECT_GE(frames, 249) << step;
        EXPECT_LE(frames, 251) << step;
    }
}

TEST(real_speed, frame_times_and_waits)
{
    RealSpeedPacer pacer;
    EXPECT_TRUE(pacer.TakeFrame(1000));  // the first frame at once
    EXPECT_EQ(pacer.TimeToNextFrame(1000), kPeriod);
    EXPECT_FALSE(pacer.TakeFrame(1000 + kPeriod - 1));
    EXPECT_EQ(pacer.TimeToNextFrame(1000 + kPeriod - 1), 1);
    // 5 ms late: the next frame comes 15 ms later, keeping the beat.
    EXPECT_TRUE(pacer.TakeFrame(1000 + kPeriod + 5000));
    EXPECT_FALSE(pacer.TakeFrame(1000 + 2 * kPeriod - 1));
    EXPECT_TRUE(pacer.TakeFrame(1000 + 2 * kPeriod));
    // A stall of a second: one frame, then the beat starts again from there.
    const int64_t late = 1000 + 2 * kPeriod + 1000000;
    EXPECT_TRUE(pacer.TakeFrame(late));
    EXPECT_FALSE(pacer.TakeFrame(late + 1));
    EXPECT_EQ(pacer.TimeToNextFrame(late), kPeriod);
}

TEST(real_speed, off_paces_nothing)
{
    RealSpeedPacer pacer;
    pacer.SetEnabled(false);
    EXPECT_EQ(FramesIn(pacer, 100000, 1000), 100);
    EXPECT_EQ(pacer.TimeToNextFrame(5), 0);
    pacer.SetEnabled(true);
    EXPECT_TRUE(pacer.TakeFrame(500));
    EXPECT_FALSE(pacer.TakeFrame(600));
}
