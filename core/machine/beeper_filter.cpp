// The beeper's box filter over level edges.
#include "core/machine/beeper_filter.h"

#include <algorithm>

namespace krovel {

void BeeperFilter::Reset(int32_t hz) {
    cpuHz = hz > 0 ? hz : 3500000;
    inverseHz = 1.0 / cpuHz;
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
    int64_t boundary = sampleStart + cpuHz;
    if (u >= boundary) {
        // Close the partial sample, then whole samples at a constant level.
        // Divisions by the clock are multiplications by its inverse: they run at every edge.
        acc += int64_t(level) * (boundary - pos);
        out[sample++] = int32_t(double(acc) * inverseHz + 0.5);
        acc = 0;
        sampleStart = boundary;
        int64_t whole = int64_t(double(u - sampleStart) * inverseHz);
        while (sampleStart + (whole + 1) * cpuHz <= u) {
            ++whole;
        }
        while (whole > 0 && sampleStart + whole * cpuHz > u) {
            --whole;
        }
        std::fill(out + sample, out + sample + whole, level);
        sample += int32_t(whole);
        sampleStart += whole * cpuHz;
        pos = sampleStart;
    }
    acc += int64_t(level) * (u - pos);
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
    const int64_t whole = int64_t(double(u - sampleStart) * inverseHz);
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
