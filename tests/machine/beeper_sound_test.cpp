// The beeper's 160-sample frame buffer, the device it opens and the queue-and-return cycle.
#include <gtest/gtest.h>

#include "core/machine/beeper_sound.h"
#include "core/machine/recording_wave_device.h"

namespace krovel::test {
namespace {

class BeeperTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(beeper.OpenSound(&wave, 77), 1); }
    int HighCount() const {
        int n = 0;
        for (int i = 0; i < BeeperSound::kSamplesPerFrame; ++i) {
            n += beeper.Samples()[i] == 255;
        }
        return n;
    }
    // The samples must be exactly [from, to) high.
    void ExpectHigh(const uint8_t* s, int from, int to) {
        for (int i = 0; i < 160; ++i) {
            ASSERT_EQ(s[i], (i >= from && i < to) ? 255 : 0) << "sample " << i;
        }
    }

    RecordingWaveDevice wave;
    BeeperSound beeper;
};

TEST_F(BeeperTest, beeper_opens_the_mapper_for_8khz_mono_8bit) {
    EXPECT_TRUE(wave.isOpen);
    EXPECT_TRUE(wave.prepared);
    EXPECT_EQ(wave.window, 77u);
    EXPECT_EQ(wave.format.formatTag, 1);
    EXPECT_EQ(wave.format.channels, 1);
    EXPECT_EQ(wave.format.samplesPerSecond, 8000u);
    EXPECT_EQ(wave.format.averageBytesPerSecond, 8000u);
    EXPECT_EQ(wave.format.blockAlign, 1);
    EXPECT_EQ(wave.format.bitsPerSample, 8);
    EXPECT_EQ(beeper.OpenSound(&wave, 77), 1);  // already open: the device is not opened again
    beeper.CloseSound();
    EXPECT_FALSE(wave.isOpen);
    EXPECT_FALSE(wave.prepared);
    EXPECT_FALSE(beeper.IsOpen());
    EXPECT_FALSE(beeper.IsFree());
}

TEST(beeper_sound, open_fails_without_a_suitable_device) {
    struct Case {
        const char* what;
        void (*setUp)(RecordingWaveDevice&);
    } const cases[] = {
        {"no device", [](RecordingWaveDevice& w) { w.deviceCount = 0; }},
        {"no capabilities", [](RecordingWaveDevice& w) { w.capsFail = true; }},
        {"no 11 kHz mono 8-bit", [](RecordingWaveDevice& w) { w.formats = 0x2; }},
        {"open fails", [](RecordingWaveDevice& w) { w.openFail = true; }},
        {"prepare fails", [](RecordingWaveDevice& w) { w.prepareFail = true; }},
    };
    for (const Case& c : cases) {
        RecordingWaveDevice wave;
        c.setUp(wave);
        BeeperSound beeper;
        EXPECT_EQ(beeper.OpenSound(&wave, 1), 0) << c.what;
        EXPECT_FALSE(beeper.IsOpen()) << c.what;
    }
    BeeperSound beeper;
    EXPECT_EQ(beeper.OpenSound(nullptr, 1), 0);
}

TEST(beeper_sound, failed_close_resets_the_device) {
    RecordingWaveDevice wave;
    wave.closeFail = true;
    BeeperSound beeper;
    ASSERT_EQ(beeper.OpenSound(&wave, 1), 1);
    beeper.CloseSound();
    EXPECT_EQ(wave.closes, 1);
    EXPECT_EQ(wave.resets, 1);
    EXPECT_FALSE(beeper.IsOpen());
}

TEST_F(BeeperTest, beeper_high_stretch_between_two_edges) {
    beeper.BeeperEdge(4380, 16);
    EXPECT_EQ(beeper.Position(), 10);
    beeper.BeeperEdge(8760, 0);
    ExpectHigh(beeper.Samples(), 10, 20);
    beeper.FlushFrame();
    ASSERT_EQ(wave.writes, 1);
    ExpectHigh(wave.written.data(), 10, 20);
}

TEST_F(BeeperTest, beeper_level_still_high_at_the_frame_end) {
    beeper.BeeperEdge(43800, 16);
    beeper.FlushFrame();
    ASSERT_EQ(wave.writes, 1);
    ExpectHigh(wave.written.data(), 100, 160);
}

TEST_F(BeeperTest, beeper_high_from_sample_zero_is_not_queued) {
    beeper.BeeperEdge(0, 16);
    EXPECT_EQ(beeper.Position(), 0);
    beeper.FlushFrame();
    EXPECT_EQ(wave.writes, 0);
    EXPECT_TRUE(beeper.IsFree());
}

TEST_F(BeeperTest, beeper_edges_within_one_sample_write_nothing) {
    beeper.BeeperEdge(4380, 16);
    beeper.BeeperEdge(4817, 0);  // still sample 10
    EXPECT_EQ(HighCount(), 0);
    beeper.BeeperEdge(5000, 0);  // no change of level: ignored
    EXPECT_EQ(HighCount(), 0);
}

TEST_F(BeeperTest, beeper_queue_and_return_cycle) {
    beeper.BeeperEdge(438 * 50, 16);
    beeper.BeeperEdge(438 * 60, 0);
    beeper.FlushFrame();
    ASSERT_EQ(wave.writes, 1);
    EXPECT_FALSE(beeper.IsFree());
    // While the buffer is queued, edges change neither the samples nor the level.
    beeper.BeeperEdge(438 * 5, 16);
    EXPECT_EQ(beeper.Level(), 0);
    EXPECT_EQ(HighCount(), 10);
    beeper.FlushFrame();
    EXPECT_EQ(wave.writes, 1);
    // The done notice frees and clears it.
    beeper.BufferDone();
    EXPECT_TRUE(beeper.IsFree());
    EXPECT_EQ(beeper.Position(), 0);
    EXPECT_EQ(HighCount(), 0);
    beeper.BeeperEdge(438 * 150, 16);
    beeper.FlushFrame();
    ASSERT_EQ(wave.writes, 2);
    ASSERT_EQ(wave.written.size(), 320u);
    ExpectHigh(wave.written.data() + 160, 150, 160);
}

}  // namespace
}  // namespace krovel::test
