// The beeper: turns the level changes of port 0xFE bit 4 into one 160-sample buffer per emulated
// frame (8000 samples a second, one sample per 438 T-states) and queues it on the wave device.
// There is a single buffer; while it is queued, level changes are not recorded.
#pragma once

#include <cstdint>

#include "core/machine/wave_device.h"

namespace krovel {

class BeeperSound {
public:
    static constexpr int kSamplesPerFrame = 160;
    static constexpr int kTStatesPerSample = 438;
    static constexpr uint8_t kHigh = 255;

    BeeperSound();
    ~BeeperSound();  // closes the device
    BeeperSound(const BeeperSound&) = delete;
    BeeperSound& operator=(const BeeperSound&) = delete;

    // Opens device (may be null: no sound) with done notices to window; 1 when open, else 0.
    int OpenSound(IWaveDevice* device, uintptr_t window);
    void CloseSound();
    // A level change (0 or 16) at T-state tstate of the current frame.
    void BeeperEdge(int tstate, int level);
    // Ends the frame's buffer and queues it.
    void FlushFrame();
    // The device has finished playing the buffer.
    void BufferDone();
    // The ROM's tone routine: nothing is played for it.
    void PlayTone(int frequencyHz, int durationMs);

    const uint8_t* Samples() const { return samples; }
    int Position() const { return position; }
    int Level() const { return level; }
    bool IsOpen() const { return opened != 0; }
    bool IsFree() const { return free != 0; }

private:
    void Fill(int from, int to);  // samples [from, to) = high

    uint8_t samples[kSamplesPerFrame];
    int32_t position;  // sample at which the level last went high
    int32_t level;     // 0 or 16
    WaveHeader header;
    int32_t opened;
    int32_t free;
    IWaveDevice* device;
};

}  // namespace krovel
