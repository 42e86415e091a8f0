// The beeper's frame buffer and its queue-and-return cycle on the wave device.
#include "core/machine/beeper_sound.h"

#include <cstring>

namespace krovel {

namespace {
// PCM, mono, 8000 samples a second, 8 bits: 160 samples per 20 ms frame.
constexpr WaveFormat kFormat{1, 1, 8000, 8000, 1, 8};
}  // namespace

BeeperSound::BeeperSound() : position(0), level(0), header{}, opened(0), free(0), device(nullptr) {
    std::memset(samples, 0, sizeof samples);
}

BeeperSound::~BeeperSound() { CloseSound(); }

int BeeperSound::OpenSound(IWaveDevice* wave, uintptr_t window) {
    if (opened) {
        return 1;
    }
    level = 0;
    std::memset(samples, 0, sizeof samples);
    opened = 0;
    free = 1;
    position = 0;
    uint32_t formats = 0;
    if (wave == nullptr || wave->DeviceCount() <= 0 || !wave->MapperFormats(formats) ||
        (formats & kWaveFormat1M08) == 0) {
        return 0;
    }
    if (!wave->Open(kFormat, window)) {
        return 0;
    }
    device = wave;
    header = WaveHeader{};
    header.data = samples;
    header.length = kSamplesPerFrame;
    if (device->Prepare(header)) {
        opened = 1;
    }
    return opened;
}

void BeeperSound::CloseSound() {
    if (!opened) {
        return;
    }
    device->Unprepare(header);
    if (!device->Close()) {
        device->Reset();
    }
    opened = 0;
    free = 0;
}

void BeeperSound::Fill(int from, int to) {
    if (to > kSamplesPerFrame) {
        to = kSamplesPerFrame;
    }
    if (from < to) {
        std::memset(samples + from, kHigh, size_t(to - from));
    }
}

void BeeperSound::BeeperEdge(int tstate, int newLevel) {
    if (!free || newLevel == level) {
        return;
    }
    level = newLevel;
    // A T-state outside the frame (a snapshot's, say) is taken as its start or its end.
    int s = tstate / kTStatesPerSample;
    if (s < 0) {
        s = 0;
    } else if (s > kSamplesPerFrame) {
        s = kSamplesPerFrame;
    }
    if (newLevel == 0) {
        Fill(position, s);
    } else {
        position = s;
    }
}

void BeeperSound::FlushFrame() {
    if (level) {
        if (position == 0) {
            return;  // a high stretch from sample 0 with no edge: kept for the next frame
        }
        Fill(position, kSamplesPerFrame);
    }
    if (free) {
        free = 0;
        if (opened) {
            device->Write(header);
        }
    }
}

void BeeperSound::BufferDone() {
    std::memset(samples, 0, sizeof samples);
    position = 0;
    free = 1;
}

void BeeperSound::PlayTone(int /*frequencyHz*/, int /*durationMs*/) {}

}  // namespace krovel
