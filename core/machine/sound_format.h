// The sound stream every source renders into: 44100 samples a second, 16-bit signed, stereo, and
// the levels of the sources, chosen so that all of them at full level together stay below the
// largest 16-bit sample (no clipping, one master level for everything).
#pragma once

#include <cstdint>

namespace krovel {

constexpr int kSoundRate = 44100;
constexpr int kSoundChannels = 2;
constexpr int kSoundBytesPerFrame = kSoundChannels * 2;  // one stereo sample of two 16-bit values

// Amplitudes of the sources, in 16-bit sample units.
constexpr int32_t kEarLevel = 13000;       // the speaker bit (port 0xFE bit 4)
constexpr int32_t kMicLevel = 1600;        // the MIC bit (bit 3) leaks a small level into the speaker
constexpr int32_t kTapeLevel = 3200;       // the tape signal heard while a tape plays
constexpr int32_t kAyChannelLevel = 9600;  // one sound-chip channel at full volume
// The loudest side: the beeper sources plus one channel in full and the centre one in half.
constexpr int32_t kLoudestSide = kEarLevel + kMicLevel + kTapeLevel + kAyChannelLevel * 3 / 2;
static_assert(kLoudestSide <= 32767, "the sources at full level must not clip");

// Placement of the sound chip's channels A, B, C: the "Stereo" option.
enum class StereoMode : int32_t { ABC = 0, ACB = 1, Mono = 2 };

}  // namespace krovel
