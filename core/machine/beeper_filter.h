// The beeper's box filter: each output sample is the mean of the speaker level over the T-states
// it covers, so no edge is lost however short, and tones above half the sample rate do not fold
// back as loud false notes. An edge adds its step to a difference buffer, split between the
// sample it falls in (by the part of it that comes after the edge) and the next one; the frame's
// samples are the running sum of that buffer. The buffer holds left/right pairs and is the whole
// mix: the beeper steps both sides alike, the sound chip adds its own steps (Delta) before the
// frame ends, and one pass turns it into the 16-bit stereo stream. Time is frame-relative, in
// "scaled" units of T-state x 44100, so a sample lasts exactly cpuHz units and no rounding
// accumulates.
#pragma once

#include <cstdint>
#include <vector>

namespace krovel {

class BeeperFilter {
public:
    BeeperFilter() { Reset(3500000); }
    // Silent, at the start of a frame, for a processor clock of cpuHz.
    void Reset(int32_t cpuHz);
    int32_t CpuHz() const { return cpuHz; }
    // Room for the samples of a frame of up to n samples.
    void Reserve(int n);

    // The level changes at scaled time u (frame-relative, within the frame).
    void SetLevel(int64_t u, int32_t newLevel);
    int32_t Level() const { return level; }

    // A square wave the ROM's tone routine stands for: edges every halfU from firstU on, count
    // of them, raising and lowering the level by `step` in turn (an even count ends low). A level
    // set while it plays ends it.
    void ScheduleTone(int64_t firstU, int64_t halfU, int64_t count, int32_t step);
    bool TonePlaying() const { return toneEdges > 0; }

    // The frame's difference buffer: pairs left, right from the frame's first sample, for other
    // sources to add their steps to.
    int32_t* Delta() { return delta.data(); }
    // The samples a frame ending at scaled time frameU completes.
    int SamplesBefore(int64_t frameU) const;
    // Ends the frame at scaled time frameU: writes its completed samples to out as 16-bit stereo
    // pairs (null: muted, nothing written) and returns how many; the sample running across the
    // end is carried into the next frame, whose time starts at frameU. Muted, only the beeper's
    // own level is kept.
    int EndFrame(int64_t frameU, int16_t* out);

private:
    void Edge(int64_t u, int32_t step);
    void RunToneTo(int64_t u);

    int32_t cpuHz = 3500000;
    int64_t inverseHz = 0;  // 2^40 / cpuHz, rounded up
    int32_t level = 0;
    int32_t running[2] = {};     // levels of the two sides reached by the samples written so far
    int64_t firstU = 0;          // scaled start of the frame's first sample (at or before 0)
    std::vector<int32_t> delta;  // pairs left, right
    int64_t toneNext = 0, toneHalf = 0, toneEdges = 0;
    int32_t toneStep = 0;
    bool toneHigh = false;
};

}  // namespace krovel
