// The platform's wave-output device as the beeper sees it: one object per device handle. The
// Windows program adapts waveOut* to it; tests and the headless runner use RecordingWaveDevice.
// A buffer the device has finished playing is reported back as a call of the machine's BufferDone.
#pragma once

#include <cstdint>

namespace krovel {

// PCM output format (the fields of the platform's WAVEFORMATEX that matter here).
struct WaveFormat {
    uint16_t formatTag = 1;  // PCM
    uint16_t channels = 1;
    uint32_t samplesPerSecond = 8000;
    uint32_t averageBytesPerSecond = 8000;
    uint16_t blockAlign = 1;
    uint16_t bitsPerSample = 8;
};

// One output buffer. `platform` is the adapter's own slot (e.g. its WAVEHDR), untouched by the core.
struct WaveHeader {
    uint8_t* data = nullptr;
    uint32_t length = 0;
    void* platform = nullptr;
};

// Format bits of the device capabilities: 11.025 kHz mono 8-bit; 44.1 kHz stereo 16-bit.
constexpr uint32_t kWaveFormat1M08 = 0x00000001;
constexpr uint32_t kWaveFormat4S16 = 0x00000800;

class IWaveDevice {
public:
    virtual ~IWaveDevice() = default;
    // Number of wave-output devices in the system.
    virtual int DeviceCount() = 0;
    // Format bits of the wave mapper's capabilities; false when they cannot be read.
    virtual bool MapperFormats(uint32_t& formats) = 0;
    // Opens the wave mapper for format, allowing synchronous devices; done notices go to
    // notifyWindow (a platform window handle, opaque to the core). False on failure.
    virtual bool Open(const WaveFormat& format, uintptr_t notifyWindow) = 0;
    virtual bool Prepare(WaveHeader& header) = 0;
    virtual bool Unprepare(WaveHeader& header) = 0;
    // Queues a prepared buffer; a failure is not reported to the caller by the beeper.
    virtual bool Write(WaveHeader& header) = 0;
    virtual bool Reset() = 0;
    virtual bool Close() = 0;
    // Whether the device plays at the pace of real time (a sound card), rather than taking what
    // it is given at once (a recording).
    virtual bool RealTime() const { return false; }
};

}  // namespace krovel
