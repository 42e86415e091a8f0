// The recording wave device: keeps what is written and plays nothing.
#include "core/machine/recording_wave_device.h"

namespace krovel {

bool RecordingWaveDevice::MapperFormats(uint32_t& out) {
    if (capsFail) {
        return false;
    }
    out = formats;
    return true;
}

bool RecordingWaveDevice::Open(const WaveFormat& f, uintptr_t notifyWindow) {
    if (openFail || isOpen) {
        return false;
    }
    isOpen = true;
    format = f;
    window = notifyWindow;
    return true;
}

bool RecordingWaveDevice::Prepare(WaveHeader& header) {
    if (!isOpen || prepareFail || header.data == nullptr) {
        return false;
    }
    prepared = true;
    return true;
}

bool RecordingWaveDevice::Unprepare(WaveHeader&) {
    const bool was = prepared;
    prepared = false;
    return was;
}

bool RecordingWaveDevice::Write(WaveHeader& header) {
    if (!isOpen || !prepared) {
        return false;
    }
    written.insert(written.end(), header.data, header.data + header.length);
    ++writes;
    ++pendingDone;
    return true;
}

bool RecordingWaveDevice::Reset() {
    ++resets;
    pendingDone = 0;
    isOpen = false;
    return true;
}

bool RecordingWaveDevice::Close() {
    ++closes;
    if (closeFail) {
        return false;
    }
    isOpen = false;
    pendingDone = 0;
    return true;
}

bool RecordingWaveDevice::TakeDone() {
    if (pendingDone == 0) {
        return false;
    }
    --pendingDone;
    return true;
}

}  // namespace krovel
