// The work at each frame boundary: frame count, sound hand-over, flash phase, the render cadence
// of framesPerRefresh, and interrupt acceptance; and what Reset puts back.
#include "tests/machine/machine_fixture.h"

namespace krovel::test {
namespace {

class FrameTest : public MachineTest {
protected:
    // Ends n frames, changing one pixel byte before each so that every render has a row to draw;
    // returns the frame numbers at which the bitmap was shown.
    std::vector<int> RenderedFrames(int n) {
        std::vector<int> shown;
        for (int i = 0; i < n; ++i) {
            machine->ramBank[5][0] = uint8_t(machine->frameCount + 1);
            const int before = owner.Surface()->shows;
            machine->EndOfFrame();
            if (owner.Surface()->shows != before) {
                shown.push_back(machine->frameCount);
            }
        }
        return shown;
    }
};

TEST_F(FrameTest, reset_renders_every_sixth_frame) {
    EXPECT_EQ(machine->framesPerRefresh, 6);
    EXPECT_EQ(RenderedFrames(20), (std::vector<int>{6, 12, 18}));
    machine->framesPerRefresh = 3;
    machine->Reset();
    EXPECT_EQ(machine->framesPerRefresh, 6);
    EXPECT_EQ(machine->frameCount, 0);
}

TEST_F(FrameTest, refresh_one_renders_every_frame_and_flash_toggles_every_25th) {
    machine->framesPerRefresh = 1;
    EXPECT_EQ(RenderedFrames(5), (std::vector<int>{1, 2, 3, 4, 5}));
    std::vector<int> toggles;
    int phase = machine->display.flashPhase;
    for (int i = 0; i < 80; ++i) {
        machine->EndOfFrame();
        if (machine->display.flashPhase != phase) {
            toggles.push_back(machine->frameCount);
            phase = machine->display.flashPhase;
        }
    }
    EXPECT_EQ(toggles, (std::vector<int>{25, 50, 75}));
}

TEST_F(FrameTest, flash_toggles_before_the_frame_is_rendered) {
    // One FLASH cell (paper blue, ink red) of set pixels: inverted (paper) in phase 0.
    machine->ramBank[5][6144] = 0x8A;
    machine->ramBank[5][0] = 0xFF;
    machine->framesPerRefresh = 25;
    for (int i = 0; i < 25; ++i) {
        machine->EndOfFrame();
    }
    EXPECT_EQ(machine->display.flashPhase, 1);
    EXPECT_EQ(owner.Surface()->Pixel(0, 0), 1);  // drawn in phase 1: ink red
}

TEST_F(FrameTest, paused_frames_neither_render_nor_take_the_interrupt) {
    machine->framesPerRefresh = 1;
    machine->IFF1 = machine->IFF2 = 1;
    machine->IM = 1;
    machine->paused = 1;
    EXPECT_EQ(RenderedFrames(3), std::vector<int>{});
    EXPECT_EQ(machine->EndOfFrame(), 0);
    EXPECT_EQ(machine->PC.w, 0u);
    EXPECT_EQ(machine->frameCount, 4);  // frames are still counted

    machine->paused = 0;
    machine->PC.w = 0x1234;
    machine->SP.w = 0x8000;
    EXPECT_EQ(machine->EndOfFrame(), 13);
    EXPECT_EQ(machine->PC.w, 0x0038u);
    EXPECT_EQ(machine->ReadWord(0x7FFE), 0x1234);
}

TEST_F(FrameTest, frame_end_queues_the_beeper_buffer_when_a_high_stretch_started) {
    EnableSound();
    machine->EndOfFrame();  // silent frame: not queued
    EXPECT_EQ(wave.writes, 0);
    machine->BeeperEdge(4380, 16);
    machine->BeeperEdge(8760, 0);
    machine->EndOfFrame();
    ASSERT_EQ(wave.writes, 1);
    ASSERT_EQ(wave.written.size(), 160u);
    EXPECT_EQ(wave.written[9], 0);
    EXPECT_EQ(wave.written[10], 255);
    EXPECT_EQ(wave.written[19], 255);
    EXPECT_EQ(wave.written[20], 0);
}

TEST_F(FrameTest, reset_with_sound_starts_with_the_level_high) {
    EnableSound();
    machine->Reset();
    EXPECT_EQ(machine->beeper.Level(), 16);
    EXPECT_EQ(machine->beeper.Position(), 0);
    machine->EndOfFrame();
    EXPECT_EQ(wave.writes, 0);
}

TEST_F(FrameTest, destroying_the_machine_closes_the_wave_device) {
    EnableSound();
    ASSERT_TRUE(wave.isOpen);
    machine.reset();
    EXPECT_FALSE(wave.isOpen);
    EXPECT_FALSE(wave.prepared);
}

}  // namespace
}  // namespace krovel::test
