// The beeper's box filter over level edges.
#include "core/machine/beeper_filter.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace krovel {

namespace {
// Divisions by the clock are multiplications by its inverse in 40-bit fixed point (they run at
// every edge); a step times a frame's scaled time stays far below 2^63 with it.
constexpr int kInverseBits = 40;
}  // namespace

void BeeperFilter::Reset(int32_t hz) {
    cpuHz = hz > 0 ? hz : 3500000;
    inverseHz = ((int64_t(1) << kInverseBits) + cpuHz - 1) / cpuHz;
    level = running[0] = running[1] = 0;
    firstU = 0;
    std::fill(delta.begin(), delta.end(), 0);
    toneNext = toneHalf = toneEdges = 0;
    toneStep = 0;
    toneHigh = false;
}

void BeeperFilter::Reserve(int n) {
    if (delta.size() < 2 * (size_t(n) + 2)) {
        delta.resize(2 * (size_t(n) + 2), 0);
    }
}

void BeeperFilter::Edge(int64_t u, int32_t step) {
    const int64_t rel = std::max<int64_t>(u - firstU, 0);
    int64_t k = (rel * inverseHz) >> kInverseBits;
    if (k * cpuHz > rel) {
        --k;  // the inverse rounded up
    }
    k = std::min<int64_t>(k, int64_t(delta.size() / 2) - 2);
    // The part of sample k after the edge carries the step; the next sample carries all of it.
    const int64_t into = std::clamp<int64_t>(rel - k * cpuHz, 0, cpuHz);
    const int32_t late = int32_t((step * into * inverseHz + (int64_t(1) << (kInverseBits - 1))) >> kInverseBits);
    int32_t* d = delta.data() + 2 * k;
    d[0] += step - late;
    d[1] += step - late;
    d[2] += late;
    d[3] += late;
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

void BeeperFilter::ScheduleTone(int64_t startU, int64_t halfU, int64_t count, int32_t step) {
    toneNext = startU;
    toneHalf = halfU > 0 ? halfU : 1;
    toneEdges = count > 0 ? count : 0;
    toneStep = step;
    toneHigh = false;
}

int BeeperFilter::SamplesBefore(int64_t frameU) const {
    return int(std::min<int64_t>((frameU - firstU) / cpuHz, int64_t(delta.size() / 2) - 2));
}

namespace {
// The running sum of n pairs of d from (l, r) on, saturated to 16 bits into out; d cleared on
// the way. Returns the levels reached in l and r.
void RunningSum(int32_t* d, int n, int16_t* out, int32_t& l, int32_t& r) {
    int i = 0;
#if defined(__SSE2__)
    // Two stereo samples per register. The four samples' own running sum comes first, apart
    // from the level so far, so that the chain from one group to the next is a single add.
    __m128i run = _mm_set_epi32(r, l, r, l);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 2 * i);
        __m128i a = _mm_loadu_si128(p);
        __m128i b = _mm_loadu_si128(p + 1);
        a = _mm_add_epi32(a, _mm_slli_si128(a, 8));
        b = _mm_add_epi32(b, _mm_slli_si128(b, 8));
        b = _mm_add_epi32(b, _mm_shuffle_epi32(a, _MM_SHUFFLE(3, 2, 3, 2)));
        const __m128i total = _mm_shuffle_epi32(b, _MM_SHUFFLE(3, 2, 3, 2));
        a = _mm_add_epi32(a, run);
        b = _mm_add_epi32(b, run);
        run = _mm_add_epi32(run, total);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_packs_epi32(a, b));
        _mm_storeu_si128(p, zero);
        _mm_storeu_si128(p + 1, zero);
    }
    l = _mm_cvtsi128_si32(run);
    r = _mm_cvtsi128_si32(_mm_shuffle_epi32(run, _MM_SHUFFLE(1, 1, 1, 1)));
#endif
    for (; i < n; ++i) {
        l += d[2 * i];
        r += d[2 * i + 1];
        d[2 * i] = d[2 * i + 1] = 0;
        out[2 * i] = int16_t(std::clamp(l, -32768, 32767));
        out[2 * i + 1] = int16_t(std::clamp(r, -32768, 32767));
    }
}
}  // namespace

int BeeperFilter::EndFrame(int64_t frameU, int16_t* out) {
    RunToneTo(frameU);
    const int n = SamplesBefore(frameU);
    int32_t* d = delta.data();
    if (out) {
        RunningSum(d, n, out, running[0], running[1]);
    } else {
        // Muted: the samples are not wanted, only where the beeper's level has got to.
        running[0] = running[1] = level - d[2 * n] - d[2 * n + 2];
        std::fill(d, d + 2 * n, 0);
    }
    // The sample across the end (and the one after it) become the next frame's first two.
    int32_t carry[4] = {d[2 * n], d[2 * n + 1], d[2 * n + 2], d[2 * n + 3]};
    std::fill(d + 2 * n, d + 2 * n + 4, 0);
    std::copy(carry, carry + 4, d);
    firstU += int64_t(n) * cpuHz - frameU;
    toneNext -= frameU;
    return n;
}

}  // namespace krovel
