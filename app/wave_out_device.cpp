// waveOut adapter: each core WaveHeader gets a WAVEHDR of its own in its platform slot.
#include "app/wave_out_device.h"

namespace krovel::app {
namespace {

WAVEHDR* PlatformHeader(WaveHeader& header)
{
    return static_cast<WAVEHDR*>(header.platform);
}

}  // namespace

WaveOutDevice::~WaveOutDevice()
{
    if (device) {
        waveOutReset(device);
        waveOutClose(device);
    }
}

int WaveOutDevice::DeviceCount()
{
    return static_cast<int>(waveOutGetNumDevs());
}

bool WaveOutDevice::MapperFormats(uint32_t& formats)
{
    WAVEOUTCAPSW caps{};
    if (waveOutGetDevCapsW(WAVE_MAPPER, &caps, sizeof caps) != MMSYSERR_NOERROR) {
        return false;
    }
    formats = caps.dwFormats;
    return true;
}

bool WaveOutDevice::Open(const WaveFormat& format, uintptr_t notifyWindow)
{
    if (device) {
        return false;
    }
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = format.formatTag;
    wfx.nChannels = format.channels;
    wfx.nSamplesPerSec = format.samplesPerSecond;
    wfx.nAvgBytesPerSec = format.averageBytesPerSecond;
    wfx.nBlockAlign = format.blockAlign;
    wfx.wBitsPerSample = format.bitsPerSample;
    wfx.cbSize = 0;
    HWAVEOUT opened = nullptr;
    if (waveOutOpen(&opened, WAVE_MAPPER, &wfx, static_cast<DWORD_PTR>(notifyWindow), 0,
                    CALLBACK_WINDOW | WAVE_ALLOWSYNC) != MMSYSERR_NOERROR) {
        return false;
    }
    device = opened;
    return true;
}

bool WaveOutDevice::Prepare(WaveHeader& header)
{
    if (!device) {
        return false;
    }
    auto* wh = PlatformHeader(header);
    if (!wh) {
        wh = new WAVEHDR{};
        header.platform = wh;
    }
    *wh = WAVEHDR{};
    wh->lpData = reinterpret_cast<LPSTR>(header.data);
    wh->dwBufferLength = header.length;
    if (waveOutPrepareHeader(device, wh, sizeof *wh) != MMSYSERR_NOERROR) {
        delete wh;
        header.platform = nullptr;
        return false;
    }
    return true;
}

bool WaveOutDevice::Unprepare(WaveHeader& header)
{
    auto* wh = PlatformHeader(header);
    if (!wh) {
        return false;
    }
    bool ok = true;
    if (device) {
        // A buffer still queued cannot be unprepared: stop the device first.
        if (waveOutUnprepareHeader(device, wh, sizeof *wh) == WAVERR_STILLPLAYING) {
            waveOutReset(device);
            ok = waveOutUnprepareHeader(device, wh, sizeof *wh) == MMSYSERR_NOERROR;
        }
    }
    delete wh;
    header.platform = nullptr;
    return ok;
}

bool WaveOutDevice::Write(WaveHeader& header)
{
    auto* wh = PlatformHeader(header);
    if (!device || !wh) {
        return false;
    }
    // The last buffer of a recording may be shorter than the prepared one.
    wh->dwBufferLength = header.length;
    if (waveOutWrite(device, wh, sizeof *wh) != MMSYSERR_NOERROR) {
        return false;
    }
    ++written;
    return true;
}

bool WaveOutDevice::Reset()
{
    return device && waveOutReset(device) == MMSYSERR_NOERROR;
}

bool WaveOutDevice::Close()
{
    if (!device) {
        return false;
    }
    if (waveOutClose(device) != MMSYSERR_NOERROR) {
        return false;
    }
    device = nullptr;
    return true;
}

}  // namespace krovel::app
