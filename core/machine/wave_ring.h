// The ring of output buffers on the wave device: four buffers of 20 ms (80 ms in all) of the
// 44100 Hz 16-bit stereo stream. Frames of sound are gathered into the next free buffer and each
// full buffer is queued at once; the device gives them back in order (BufferDone). When a device
// that plays in real time has run dry, a buffer of silence goes first, so that late sound does not
// keep running into the next gap.
#pragma once

#include <cstdint>

#include "core/machine/sound_format.h"
#include "core/machine/wave_device.h"

namespace krovel {

class WaveRing {
public:
    static constexpr int kBuffers = 4;
    static constexpr int kBufferSamples = 882;  // 20 ms
    static constexpr int kBufferBytes = kBufferSamples * kSoundBytesPerFrame;

    WaveRing() = default;
    ~WaveRing() { Close(); }
    WaveRing(const WaveRing&) = delete;
    WaveRing& operator=(const WaveRing&) = delete;

    // The format the ring plays.
    static WaveFormat Format();
    // Opens the device (null: none) with done notices to window; false when it is not there, not
    // able to play the format, or refuses to open.
    bool Open(IWaveDevice* device, uintptr_t window);
    // Stops the device and closes it; a failed close is followed by a reset.
    void Close();
    bool IsOpen() const { return opened; }

    // Queues n stereo samples (interleaved left, right).
    void Push(const int16_t* stereo, int n);
    // Queues what is gathered in the current buffer, however short (the end of a recording).
    void FlushPartial();
    // Drops what is gathered and not queued (the sound is muted).
    void DropPending() { fill = 0; }
    // The sound stops for a while (muted): the device running dry is then no underrun.
    void Idle() {
        fill = 0;
        started = false;
    }
    // The device has given back its oldest buffer.
    void BufferDone();

    // Whether the audio of another frame fits without waiting for the device.
    bool HasRoom() const { return opened && queued < kBuffers - (fill > 0 ? 1 : 0); }
    int Queued() const { return queued; }
    // Times a real-time device ran dry while sound was playing (a buffer came back late).
    int Underruns() const { return underruns; }
    int SilenceInserted() const { return silences; }

private:
    bool WriteBuffer(int index, uint32_t bytes);

    IWaveDevice* device = nullptr;
    bool opened = false;
    bool started = false;
    int16_t data[kBuffers][kBufferSamples * kSoundChannels] = {};
    WaveHeader header[kBuffers];
    int next = 0;    // buffer being filled
    int fill = 0;    // samples gathered in it
    int queued = 0;  // buffers with the device
    int underruns = 0;
    int silences = 0;
};

}  // namespace krovel
