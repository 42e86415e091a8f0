// The wave device's ring of buffers.
#include "core/machine/wave_ring.h"

#include <algorithm>
#include <cstring>

namespace krovel {

WaveFormat WaveRing::Format() {
    WaveFormat f;
    f.formatTag = 1;
    f.channels = kSoundChannels;
    f.samplesPerSecond = kSoundRate;
    f.blockAlign = kSoundBytesPerFrame;
    f.averageBytesPerSecond = kSoundRate * kSoundBytesPerFrame;
    f.bitsPerSample = 16;
    return f;
}

bool WaveRing::Open(IWaveDevice* wave, uintptr_t window) {
    if (opened) {
        return true;
    }
    next = fill = queued = 0;
    started = false;
    uint32_t formats = 0;
    if (wave == nullptr || wave->DeviceCount() <= 0 || !wave->MapperFormats(formats) ||
        (formats & kWaveFormat4S16) == 0) {
        return false;
    }
    if (!wave->Open(Format(), window)) {
        return false;
    }
    device = wave;
    for (int i = 0; i < kBuffers; ++i) {
        header[i] = WaveHeader{};
        header[i].data = reinterpret_cast<uint8_t*>(data[i]);
        header[i].length = kBufferBytes;
        if (!device->Prepare(header[i])) {
            for (int j = 0; j < i; ++j) {
                device->Unprepare(header[j]);
            }
            if (!device->Close()) {
                device->Reset();
            }
            return false;
        }
    }
    opened = true;
    return true;
}

void WaveRing::Close() {
    if (!opened) {
        return;
    }
    // Buffers still queued come back at once; their notices, if any arrive, find the ring closed.
    device->Reset();
    for (WaveHeader& h : header) {
        device->Unprepare(h);
    }
    if (!device->Close()) {
        device->Reset();
    }
    opened = false;
    queued = fill = 0;
}

bool WaveRing::WriteBuffer(int index, uint32_t bytes) {
    header[index].length = bytes;
    // A device that is no sound card (a recording) has taken the bytes once Write returns; a
    // sound card holds the buffer until its done notice. A failed write is not retried: the
    // buffer counts as queued until the device is reopened.
    if (device->RealTime()) {
        ++queued;
    }
    return device->Write(header[index]);
}

void WaveRing::Push(const int16_t* stereo, int n) {
    if (!opened) {
        return;
    }
    if (started && queued == 0 && fill == 0 && device->RealTime()) {
        // The device ran dry: lead with a buffer of silence.
        if (queued < kBuffers) {
            std::memset(data[next], 0, sizeof data[next]);
            WriteBuffer(next, kBufferBytes);
            next = (next + 1) % kBuffers;
            ++silences;
        }
    }
    started = true;
    while (n > 0) {
        if (fill == 0 && queued >= kBuffers) {
            return;  // no room: the rest is dropped rather than played late
        }
        const int take = std::min(n, kBufferSamples - fill);
        std::memcpy(data[next] + fill * kSoundChannels, stereo, size_t(take) * kSoundBytesPerFrame);
        fill += take;
        stereo += take * kSoundChannels;
        n -= take;
        if (fill == kBufferSamples) {
            WriteBuffer(next, kBufferBytes);
            next = (next + 1) % kBuffers;
            fill = 0;
        }
    }
}

void WaveRing::FlushPartial() {
    if (!opened || fill == 0 || queued >= kBuffers) {
        return;
    }
    WriteBuffer(next, uint32_t(fill) * kSoundBytesPerFrame);
    next = (next + 1) % kBuffers;
    fill = 0;
}

void WaveRing::BufferDone() {
    if (queued > 0) {
        --queued;
        if (queued == 0 && started && device->RealTime()) {
            ++underruns;
        }
    }
}

}  // namespace krovel
