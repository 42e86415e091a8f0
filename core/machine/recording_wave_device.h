// A wave-output device without sound hardware: it keeps every byte written to it, in order, and
// reports each written buffer as played when asked. Tests set its failure switches; the headless
// runner collects the beeper's output from it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/machine/wave_device.h"

namespace krovel {

class RecordingWaveDevice final : public IWaveDevice {
public:
    int DeviceCount() override { return deviceCount; }
    bool MapperFormats(uint32_t& out) override;
    bool Open(const WaveFormat& format, uintptr_t notifyWindow) override;
    bool Prepare(WaveHeader& header) override;
    bool Unprepare(WaveHeader& header) override;
    bool Write(WaveHeader& header) override;
    bool Reset() override;
    bool Close() override;
    bool RealTime() const override { return realTime; }

    // True once for every buffer written and not yet reported; the caller then calls the machine's
    // BufferDone, as the platform's done notice would.
    bool TakeDone();

    // What the device pretends to be.
    int deviceCount = 1;
    uint32_t formats = kWaveFormat1M08 | kWaveFormat4S16;
    bool realTime = false;  // set by tests of the pacing rules of a sound card
    bool capsFail = false, openFail = false, prepareFail = false, closeFail = false;

    // What happened to it.
    bool isOpen = false, prepared = false;
    WaveFormat format{};
    uintptr_t window = 0;
    std::vector<uint8_t> written;  // every queued buffer's bytes, in order
    int writes = 0, resets = 0, closes = 0, pendingDone = 0;
};

}  // namespace krovel
