// The beeper's box filter over level edges.
#include "core/machine/beeper_filter.h"

#include <algorithm>

namespace krovel {

namespace {
// Divisions by the clock are multiplications by its inverse in 40-bit fixed point (they run at
// every edge): a sample's level times a frame's scaled time stays below 2^63 with it.
constexpr int kInverseBits = 40;
constexpr int64_t kHalf = int64_t(1) << (kInverseBits - 1);
}  // namespace

void BeeperFilter::Reset(int32_t hz) {
    cpuHz = hz > 0 ? hz : 3500000;
    inverseHz = ((int64_t(1) << kInverseBits) + cpuHz - 1) / cpuHz;
    level = 0;
    pos = sampleStart = acc = 0;
    sample = 0;
    toneNext = toneHalf = toneEdges = 0;
    toneStep = 0;
    toneHigh = false;
}

void BeeperFilter::Render(int64_t u, int32_t* out) {
    if (u <= pos) {
        return;
    }
    const int64_t boundary = sampleStart + cpuHz;
    if (u < boundary) {
        acc += int64_t(level) * (u - pos);
        pos = u;
        return;
    }
    // Close the partial sample, then whole samples at a constant level.
    acc += int64_t(level) * (boundary - pos);
    out[sample++] = int32_t((acc * inverseHz + kHalf) >> kInverseBits);
    int64_t rest = u - boundary;
    const int32_t steady = level;
    int64_t whole = (rest * inverseHz) >> kInverseBits;
    if (whole * cpuHz > rest) {
        --whole;  // the inverse rounded up
    } else if ((whole + 1) * cpuHz <= rest) {
        ++whole;  // or down
    }
    std::fill(out + sample, out + sample + whole, steady);
    sample += int32_t(whole);
    rest -= whole * cpuHz;
    sampleStart = u - rest;
    acc = int64_t(steady) * rest;
    pos = u;
}

void BeeperFilter::RunToneTo(int64_t u, int32_t* out) {
    while (toneEdges > 0 && toneNext <= u) {
        if (out) {
            Render(toneNext, out);
        }
        pos = std::max(pos, toneNext);
        toneHigh = !toneHigh;
        level += toneHigh ? toneStep : -toneStep;
        toneNext += toneHalf;
        --toneEdges;
    }
}

void BeeperFilter::SetLevel(int64_t u, int32_t newLevel, int32_t* out) {
    u = std::max(u, pos);
    RunToneTo(u, out);
    Render(u, out);
    level = newLevel;
    toneEdges = 0;
    toneHigh = false;
}

void BeeperFilter::ScheduleTone(int64_t firstU, int64_t halfU, int64_t count, int32_t step) {
    toneNext = std::max(firstU, pos);
    toneHalf = halfU > 0 ? halfU : 1;
    toneEdges = count > 0 ? count : 0;
    toneStep = step;
    toneHigh = false;
}

int BeeperFilter::RenderTo(int64_t u, int32_t* out) {
    RunToneTo(u, out);
    Render(u, out);
    return sample;
}

void BeeperFilter::SkipTo(int64_t u) {
    RunToneTo(u, nullptr);
    if (u <= pos) {
        return;
    }
    // The samples that would have been completed are counted but not written.
    const int64_t whole = (u - sampleStart) / cpuHz;
    if (whole > 0) {
        sample += int32_t(whole);
        sampleStart += whole * cpuHz;
        acc = 0;
        pos = sampleStart;
    }
    acc += int64_t(level) * (u - pos);
    pos = u;
}

void BeeperFilter::EndFrame(int64_t frameU) {
    pos -= frameU;
    sampleStart -= frameU;
    toneNext -= frameU;
    sample = 0;
}

}  // namespace krovel
