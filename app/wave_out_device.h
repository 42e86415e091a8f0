// The sound's wave-output device on Win32: the wave mapper through waveOut*, with the device's
// done notices posted to a window as MM_WOM_DONE (the view hands them to the machine's BufferDone).
#pragma once

#include <windows.h>

#include <mmsystem.h>

#include "core/machine/wave_device.h"

namespace krovel::app {

class WaveOutDevice final : public IWaveDevice {
public:
    WaveOutDevice() = default;
    ~WaveOutDevice() override;
    WaveOutDevice(const WaveOutDevice&) = delete;
    WaveOutDevice& operator=(const WaveOutDevice&) = delete;

    int DeviceCount() override;
    bool MapperFormats(uint32_t& formats) override;
    bool Open(const WaveFormat& format, uintptr_t notifyWindow) override;
    bool Prepare(WaveHeader& header) override;
    bool Unprepare(WaveHeader& header) override;
    bool Write(WaveHeader& header) override;
    bool Reset() override;
    bool Close() override;
    bool RealTime() const override { return true; }

    bool IsOpen() const { return device != nullptr; }
    // Whether a done notice (its first parameter) comes from the device as it is open now, not
    // from one closed before.
    bool IsDoneNoticeOf(WPARAM noticeDevice) const
    {
        return device && reinterpret_cast<HWAVEOUT>(noticeDevice) == device;
    }
    // Buffers handed to the device since it was made.
    int BuffersWritten() const { return written; }

private:
    HWAVEOUT device = nullptr;
    int written = 0;
};

}  // namespace krovel::app
