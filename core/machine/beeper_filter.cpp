// The beeper's box filter over level edges.
#include "core/machine/beeper_filter.h"

#include <algorithm>

namespace krovel {

namespace {
// Divisions by the clock are multiplications by its inverse in 40-bit fixed point (they run at
// every edge); a step times a frame's scaled time stays far below 2^63 with it.
constexpr int kInverseBits = 40;
}  // namespace

void BeeperFilter::Reset(int32_t hz) {
    cpuHz = hz > 0 ? hz : 3500000;
    inverseHz = ((int64_t(1) << kInverseBits) + cpuHz - 1) / cpuHz;
    level = running = 0;
    firstU = 0;
    std::fill(delta.begin(), delta.end(), 0);
    toneNext = toneHalf = toneEdges = 0;
    toneStep = 0;
    toneHigh = false;
}

void BeeperFilter::Reserve(int n) {
    if (delta.size() < size_t(n) + 2) {
        delta.resize(size_t(n) + 2, 0);
    }
}

void BeeperFilter::Edge(int64_t u, int32_t step) {
    const int64_t rel = std::max<int64_t>(u - firstU, 0);
    int64_t k = (rel * inverseHz) >> kInverseBits;
    if (k * cpuHz > rel) {
        --k;  // the inverse rounded up
    }
    k = std::min<int64_t>(k, int64_t(delta.size()) - 2);
    // The part of sample k after the edge carries the step; the next sample carries all of it.
    const int64_t into = std::clamp<int64_t>(rel - k * cpuHz, 0, cpuHz);
    const int32_t late = int32_t((step * into * inverseHz + (int64_t(1) << (kInverseBits - 1))) >> kInverseBits);
    delta[size_t(k)] += step - late;
    delta[size_t(k) + 1] += late;
}

void BeeperFilter::RunToneTo(int64_t u) {
    while (toneEdges > 0 && toneNext <= u) {
        toneHigh = !toneHigh;
        const int32_t step = toneHigh ? toneStep : -toneStep;
        Edge(toneNext, step);
        level += step;
        toneNext += toneHalf;
        --toneEdges;
    }
}

void BeeperFilter::SetLevel(int64_t u, int32_t newLevel) {
    RunToneTo(u);
    toneEdges = 0;
    toneHigh = false;
    if (newLevel != level) {
        Edge(u, newLevel - level);
        level = newLevel;
    }
}

void BeeperFilter::ScheduleTone(int64_t firstU, int64_t halfU, int64_t count, int32_t step) {
    toneNext = firstU;
    toneHalf = halfU > 0 ? halfU : 1;
    toneEdges = count > 0 ? count : 0;
    toneStep = step;
    toneHigh = false;
}

int BeeperFilter::EndFrame(int64_t frameU, int32_t* out) {
    RunToneTo(frameU);
    const int64_t rel = frameU - firstU;
    int n = int(std::min<int64_t>(rel / cpuHz, int64_t(delta.size()) - 2));
    int32_t* d = delta.data();
    if (out) {
        // The running sum, clearing the buffer on the way.
        int32_t sum = running;
        for (int i = 0; i < n; ++i) {
            sum += d[i];
            d[i] = 0;
            out[i] = sum;
        }
        running = sum;
    } else {
        // Muted: the samples are not wanted, only where the level has got to.
        running = level - d[n] - d[n + 1];
        std::fill(d, d + n, 0);
    }
    // The sample across the end (and the one after it) become the next frame's first two.
    const int32_t carry0 = d[n], carry1 = d[n + 1];
    d[n] = d[n + 1] = 0;
    d[0] = carry0;
    d[1] = carry1;
    firstU += int64_t(n) * cpuHz - frameU;
    toneNext -= frameU;
    return n;
}

}  // namespace krovel
