// The beeper's box filter: each output sample is the mean of the speaker level over the T-states
// it covers, so no edge is lost however short, and tones above half the sample rate do not fold
// back as loud false notes. Time is frame-relative, in "scaled" units of T-state x 44100, so a
// sample lasts exactly cpuHz units and no rounding accumulates from frame to frame.
#pragma once

#include <cstdint>

namespace krovel {

class BeeperFilter {
public:
    // Silent, at the start of a frame, for a processor clock of cpuHz.
    void Reset(int32_t cpuHz);
    int32_t CpuHz() const { return cpuHz; }

    // The level changes at scaled time u (frame-relative); times before the rendered position are
    // taken as "now". Samples completed on the way are written to out (which must hold them).
    void SetLevel(int64_t u, int32_t newLevel, int32_t* out);
    int32_t Level() const { return level; }

    // A square wave the ROM's tone routine stands for: edges every halfU from firstU on, count
    // of them, raising and lowering the level by `step` in turn (an even count ends low). A level
    // set while it plays ends it.
    void ScheduleTone(int64_t firstU, int64_t halfU, int64_t count, int32_t step);
    bool TonePlaying() const { return toneEdges > 0; }

    // Renders up to scaled time u; returns the number of completed samples of the frame so far.
    int RenderTo(int64_t u, int32_t* out);
    // Moves the time base by frameU (the frame's end becomes the next frame's start). The
    // completed samples of the frame must have been taken.
    void EndFrame(int64_t frameU);
    // Renders nothing up to u (muted): the level and the tone still move on.
    void SkipTo(int64_t u);

    BeeperFilter() { Reset(3500000); }

    int Completed() const { return sample; }

private:
    void Render(int64_t u, int32_t* out);
    void RunToneTo(int64_t u, int32_t* out);

    int32_t cpuHz = 3500000;
    int64_t inverseHz = 0;  // 2^40 / cpuHz, rounded up
    int32_t level = 0;
    int64_t pos = 0;          // rendered up to here
    int64_t sampleStart = 0;  // start of the sample being accumulated
    int64_t acc = 0;          // level x time accumulated in that sample
    int32_t sample = 0;       // its index in the frame
    int64_t toneNext = 0, toneHalf = 0, toneEdges = 0;
    int32_t toneStep = 0;
    bool toneHigh = false;
};

}  // namespace krovel
