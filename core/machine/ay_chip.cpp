// The AY-3-8912: registers, generators and the level changes of its channels.
#include "core/machine/ay_chip.h"

#include <algorithm>
#include <bit>

#include "core/machine/sound_format.h"

namespace krovel {

namespace {
// Width of each register: fine tone periods 8 bits, coarse 4, noise 5, volumes 5 (bit 4 =
// envelope), envelope period 16 bits, shape 4, the two I/O ports 8.
constexpr uint8_t kMask[Ay38912::kRegisters] = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                                0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};
enum : int { kMixer = 7, kVolumeA = 8, kEnvFine = 11, kEnvCoarse = 12, kEnvShape = 13, kPortA = 14 };
constexpr int64_t kA = Ay38912::kTickHz;  // ticks ...
constexpr int64_t kB = kSoundRate;        // ... per this many samples
static_assert(kB == 44100, "the part's 32-bit sample arithmetic is written for 44100 Hz");
// A part's ticks and samples, counted from its start, times 44100 or 221675 stay below 2^30.
static_assert(int64_t(Ay38912::kMaxRender + 2) * kA < (int64_t(1) << 30), "parts too long for 30 bits");
// 2^24 / n, rounded up, for the 5 or 6 ticks of a sample.
constexpr int64_t kPerTicks[7] = {0, 0, 0, 0, 0, (16777216 + 4) / 5, (16777216 + 5) / 6};
}  // namespace

const uint16_t Ay38912::kVolume[16] = {0x0000, 0x0385, 0x053D, 0x0770, 0x0AD7, 0x0FD5, 0x15B0, 0x230C,
                                       0x2B4C, 0x43C1, 0x5A4B, 0x732F, 0x9204, 0xAFF1, 0xD921, 0xFFFF};

// Counts are never negative: unsigned arithmetic spares the divisions' sign corrections.
int64_t Ay38912::TickAt(int64_t s) { return int64_t(uint64_t(s) * kA / kB); }

int64_t Ay38912::SampleOf(int64_t tick) { return int64_t((uint64_t(tick + 1) * kB - 1) / kA); }

Ay38912::Ay38912() {
    for (int ch = 0; ch < 3; ++ch) {
        SetSides(ch, 65535, 65535);
    }
    Reset();
}

void Ay38912::SetSides(int ch, int32_t left, int32_t right) {
    Side& sd = side[ch];
    for (int v = 0; v < 16; ++v) {
        sd.left[v] = int32_t((int64_t(kVolume[v]) * left + 32767) / 65535);
        sd.right[v] = int32_t((int64_t(kVolume[v]) * right + 32767) / 65535);
    }
}

void Ay38912::Reset() {
    for (uint8_t& r : regs) {
        r = 0;
    }
    selected = 0;
    sample = first = 0;
    for (Tone& t : tone) {
        t = Tone{};
    }
    noisePeriod = 2;
    noiseNext = 2;
    noiseShift = 1;
    envPeriod = 2;
    RestartEnvelope();
    DropLevels();
    levelsCarry[0] = levelsCarry[1] = levelsRun[0] = levelsRun[1] = 0;
}

uint8_t Ay38912::Read() const {
    if (selected >= kRegisters) {
        return 0xFF;
    }
    // Port A set as an input reads the lines, which nothing drives on this machine.
    if (selected == kPortA && (regs[kMixer] & 0x40) == 0) {
        return 0xFF;
    }
    return regs[selected];
}

void Ay38912::Write(uint8_t value) {
    if (selected < kRegisters) {
        WriteRegister(selected, value);
    }
}

void Ay38912::WriteRegister(int reg, uint8_t value) {
    reg &= 15;
    regs[reg] = value & kMask[reg];
    const int64_t now = Now();
    // A new period counts from the last flip (or step); one already passed ends at the next tick.
    auto retime = [now](int64_t& next, int32_t& period, int32_t newPeriod) {
        next = std::max(next - period + newPeriod, now + 1);
        period = newPeriod;
    };
    if (reg < 6) {
        Tone& t = tone[reg >> 1];
        const int32_t p = regs[reg & ~1] | (regs[reg | 1] << 8);
        retime(t.nextFlip, t.period, p ? p : 1);
    } else if (reg == 6) {
        // The noise generator steps at half the tone rate.
        retime(noiseNext, noisePeriod, 2 * (regs[6] ? regs[6] : 1));
    } else if (reg == kEnvFine || reg == kEnvCoarse) {
        const int32_t p = regs[kEnvFine] | (regs[kEnvCoarse] << 8);
        CatchUpEnvelope(now);
        retime(envNext, envPeriod, 2 * (p ? p : 1));
    } else if (reg == kEnvShape) {
        RestartEnvelope();
    }
}

void Ay38912::RestartEnvelope() {
    envStep = 0;
    envHolding = 0;
    envAttack = (regs[kEnvShape] & 0x04) ? 1 : 0;
    envLevel = envAttack ? 0 : 15;
    envNext = Now() + envPeriod;
}

void Ay38912::StepEnvelope() {
    if (envHolding) {
        return;
    }
    if (++envStep < 16) {
        envLevel = envAttack ? envStep : 15 - envStep;
        return;
    }
    // End of a ramp: CONTINUE (bit 3), ATTACK (2), ALTERNATE (1), HOLD (0).
    const uint8_t shape = regs[kEnvShape];
    if ((shape & 0x08) == 0) {
        envHolding = 1;
        envLevel = 0;
    } else if (shape & 0x01) {
        envHolding = 1;
        envLevel = ((shape & 0x02) != 0) != (envAttack != 0) ? 15 : 0;
    } else {
        if (shape & 0x02) {
            envAttack ^= 1;
        }
        envStep = 0;
        envLevel = envAttack ? 0 : 15;
    }
}

void Ay38912::CatchUpEnvelope(int64_t tick) {
    // Steps that fell while nothing was rendered; a running shape repeats every 32 steps.
    if (envHolding || envNext > tick) {
        return;
    }
    int64_t steps = (tick - envNext) / envPeriod + 1;
    envNext += steps * envPeriod;
    if (steps > 64) {
        steps = 64 + steps % 32;
    }
    for (int64_t i = 0; i < steps && !envHolding; ++i) {
        StepEnvelope();
    }
}

bool Ay38912::Silent() const {
    for (int ch = 0; ch < 3; ++ch) {
        if (regs[kVolumeA + ch] != 0) {
            return false;  // a fixed volume above 0, or the envelope
        }
    }
    return true;
}

void Ay38912::PassTone(Tone& t, int64_t endTick) {
    if (t.nextFlip < endTick) {
        const int64_t flips = (endTick - t.nextFlip) / t.period + 1;
        t.nextFlip += flips * t.period;
        t.out ^= int32_t(flips & 1);
    }
}

void Ay38912::SetChannel(int ch, int64_t s, int32_t left, int32_t right) {
    int32_t* d = out + 2 * (s - first);
    d[0] += left - heard[ch][0];
    d[1] += right - heard[ch][1];
    heard[ch][0] = left;
    heard[ch][1] = right;
}

namespace {
// The part of a step of (left, right) that falls into the sample it is in, by the sample's length
// in ticks (5 or 6) and the ticks of it after the step: index (length - 5) x 8 + ticks after.
struct EarlyShares {
    int32_t left[16], right[16];
    EarlyShares(int32_t l, int32_t r) {
        for (int len = 5; len <= 6; ++len) {
            for (int after = 0; after <= len; ++after) {
                const int64_t w = after * kPerTicks[len];
                left[(len - 5) * 8 + after] = int32_t((l * w + (int64_t(1) << 23)) >> 24);
                right[(len - 5) * 8 + after] = int32_t((r * w + (int64_t(1) << 23)) >> 24);
            }
        }
    }
};

// A step of sign x (left, right) at `tick` inside sample k (ticks a .. b): the part of the sample
// after the step goes into k, the rest into k + 1.
inline void SplitStep(int32_t* d, int64_t tick, int64_t a, int64_t b, int32_t sign, int32_t left, int32_t right,
                      const EarlyShares& early) {
    const int64_t at = (b - a - 5) * 8 + (b - tick);
    const int32_t earlyL = sign * early.left[at], earlyR = sign * early.right[at];
    d[0] += earlyL;
    d[1] += earlyR;
    d[2] += sign * left - earlyL;
    d[3] += sign * right - earlyR;
}
}  // namespace

void Ay38912::RenderTone(int ch, int32_t left, int32_t right, int64_t endTick) {
    Tone& t = tone[ch];
    int64_t f = t.nextFlip;
    int32_t sign = 1 - 2 * t.out;  // a rise adds the level, a fall takes it away
    int32_t* const base = out - 2 * first;
    const int64_t period = t.period;
    const EarlyShares early(left, right);
    for (; f < endTick; f += period, sign = -sign) {
        const int64_t k = SampleOf(f);
        SplitStep(base + 2 * k, f, TickAt(k), TickAt(k + 1), sign, left, right, early);
    }
    t.nextFlip = f;
    t.out = (1 - sign) / 2;
    heard[ch][0] = t.out ? left : 0;
    heard[ch][1] = t.out ? right : 0;
}

int Ay38912::NoiseSteps(int64_t s0, int64_t endTick) {
    const int64_t tick = TickAt(s0);
    if (noiseNext < tick) {
        noiseNext = tick + 1;  // unused for a while: it goes on from now
    }
    const int steps = noiseNext < endTick ? int((endTick - 1 - noiseNext) / noisePeriod) + 1 : 0;
    // The 17-bit shift register, fed back from bits 0 and 3, puts out the sequence
    // s[i + 17] = s[i] ^ s[i + 3] (its first 17 bits are the register): 14 bits of it at a time.
    const int bits = steps + 17;
    std::fill_n(noiseBits, bits / 64 + 2, uint64_t(0));
    uint32_t x = noiseShift;
    for (int pos = 0; pos < bits; pos += 14) {
        const uint64_t chunk = x & 0x3FFF;
        const int w = pos >> 6, b = pos & 63;
        noiseBits[w] |= chunk << b;
        if (b > 50) {
            noiseBits[w + 1] |= chunk >> (64 - b);
        }
        const uint32_t fresh = (x ^ (x >> 3)) & 0x3FFF;
        x = (x >> 14) | (fresh << 3);
    }
    return steps;
}

void Ay38912::AdvanceNoise(int steps) {
    const int w = steps >> 6, b = steps & 63;
    uint64_t v = noiseBits[w] >> b;
    if (b > 0) {
        v |= noiseBits[w + 1] << (64 - b);
    }
    noiseShift = uint32_t(v & 0x1FFFF);
    noiseNext += int64_t(steps) * noisePeriod;
}

void Ay38912::RenderNoisy(int ch, bool toneOn, int32_t left, int32_t right, int64_t s0, int64_t endTick, int steps) {
    // Noise step m falls at tick noiseNext + (m - 1) x period and shows from the sample it falls
    // in, for the whole of it; a tone flip is split as usual, with the noise shown in its sample
    // (the steps falling before the sample's end). The steps showing while the tone is high are
    // heard: first the flips, marking those steps, then the changes among them.
    Tone& t = tone[ch];
    const int64_t q = noisePeriod, start = noiseNext, period = t.period;
    const uint64_t* const bits = noiseBits;
    // The steps falling before tick `limit`, at most `steps` (a multiplication by 2^32 / q: the
    // counts are far too small for it to round wrong).
    const uint64_t perQ = ((uint64_t(1) << 32) + uint64_t(q) - 1) / uint64_t(q);
    auto stepsBefore = [start, steps, perQ](int64_t limit) {
        if (limit <= start) {
            return 0;
        }
        return std::min<int>(steps, int((uint64_t(limit - 1 - start) * perQ) >> 32) + 1);
    };
    auto bitAt = [bits](int64_t step) { return int32_t(bits[step >> 6] >> (step & 63)) & 1; };
    const int words = steps / 64 + 1;
    uint64_t* const marks = noiseHeard;
    std::fill_n(marks, words + 1, uint64_t(0));
    auto hear = [marks](int a, int b) {  // steps a .. b
        if (a > b) {
            return;
        }
        const int wa = a >> 6, wb = b >> 6;
        const uint64_t from = ~uint64_t(0) << (a & 63), to = ~uint64_t(0) >> (63 - (b & 63));
        if (wa == wb) {
            marks[wa] |= from & to;
            return;
        }
        marks[wa] |= from;
        std::fill(marks + wa + 1, marks + wb, ~uint64_t(0));
        marks[wb] |= to;
    };
    int32_t high = toneOn ? t.out : 1;
    const int32_t bit0 = bitAt(0);
    SetChannel(ch, s0, (high & bit0) ? left : 0, (high & bit0) ? right : 0);
    int from = 1;  // the first step of the high stretch
    if (toneOn) {
        const EarlyShares early(left, right);
        int64_t f = t.nextFlip;
        for (; f < endTick; f += period) {
            const uint32_t i = PartSample(f);
            const int64_t limit = partTick + PartTick(i + 1);  // the end of the flip's sample
            const int done = stepsBefore(limit);
            const int32_t level = (1 - 2 * high) * bitAt(done);  // a rise adds, a fall takes away
            SplitStep(out + 2 * i, f - partTick, PartTick(i), limit - partTick, level, left, right, early);
            if (high) {
                hear(from, done);
            } else {
                from = done + 1;
            }
            high ^= 1;
        }
        t.nextFlip = f;
        t.out = high;
    } else {
        PassTone(t, endTick);
    }
    if (high) {
        hear(from, steps);
    }
    // The heard steps that change the noise: bit m differs from bit m - 1. Step m falls in sample
    // floor((first + (m - 1) x each) / 221675) of the part.
    const uint32_t firstAt = uint32_t(start - partTick + 1) * 44100u - partRem - 1, each = uint32_t(q) * 44100u;
    uint64_t before = 0;
    for (int w = 0; w < words; ++w) {
        const uint64_t now = bits[w];
        uint64_t changes = (now ^ ((now << 1) | before)) & marks[w];
        before = now >> 63;
        while (changes != 0) {
            const int b = std::countr_zero(changes);
            changes &= changes - 1;
            const int32_t sign = int32_t((now >> b) & 1) * 2 - 1;  // to 1: up; to 0: down
            int32_t* d = out + 2 * Divide<kTickHz, 48>(firstAt + uint32_t(w * 64 + b - 1) * each);
            d[0] += sign * left;
            d[1] += sign * right;
        }
    }
    const int32_t heardNow = high & bitAt(steps);
    heard[ch][0] = heardNow ? left : 0;
    heard[ch][1] = heardNow ? right : 0;
}

void Ay38912::RenderSegment(int64_t s0, int64_t s1) {
    const uint8_t mixer = regs[kMixer];
    const int64_t endTick = TickAt(s1);
    int steps = -1;  // the noise over the segment, made when a channel wants it
    for (int ch = 0; ch < 3; ++ch) {
        Tone& t = tone[ch];
        const uint8_t v = regs[kVolumeA + ch];
        const int step = (v & 0x10) ? envLevel : (v & 0x0F);
        const int32_t left = side[ch].left[step], right = side[ch].right[step];
        const bool toneOn = ((mixer >> ch) & 1) == 0;
        const bool noiseOn = ((mixer >> (ch + 3)) & 1) == 0;
        if ((left | right) == 0 || (!toneOn && !noiseOn)) {
            // A steady level (silence included).
            SetChannel(ch, s0, left, right);
            PassTone(t, endTick);
        } else if (!noiseOn) {
            SetChannel(ch, s0, t.out ? left : 0, t.out ? right : 0);
            RenderTone(ch, left, right, endTick);
        } else {
            if (steps < 0) {
                steps = NoiseSteps(s0, endTick);
            }
            RenderNoisy(ch, toneOn, left, right, s0, endTick, steps);
        }
    }
    if (steps >= 0) {
        AdvanceNoise(steps);
    }
}

void Ay38912::RenderDelta(int32_t* delta, int n) {
    // In parts that fit the noise buffer.
    while (n > kMaxRender) {
        RenderPart(delta, kMaxRender);
        delta += 2 * kMaxRender;
        n -= kMaxRender;
    }
    RenderPart(delta, n);
}

void Ay38912::RenderPart(int32_t* delta, int n) {
    out = delta;
    first = sample;
    partTick = TickAt(first);
    partRem = uint32_t(first * kA - partTick * kB);
    const int64_t s1 = sample + n;
    const bool envelopeUsed = ((regs[8] | regs[9] | regs[10]) & 0x10) != 0;
    int64_t s = sample;
    if (envelopeUsed) {
        CatchUpEnvelope(TickAt(s));
    }
    while (s < s1) {
        int64_t segmentEnd = s1;
        if (envelopeUsed && !envHolding) {
            // Steps falling into sample s take effect from it; the next one ends the segment.
            while (!envHolding && SampleOf(envNext) <= s) {
                StepEnvelope();
                envNext += envPeriod;
            }
            if (!envHolding) {
                segmentEnd = std::min(s1, SampleOf(envNext));
            }
        }
        RenderSegment(s, segmentEnd);
        s = segmentEnd;
    }
    sample = s1;
    out = nullptr;
    Rebase();
}

void Ay38912::Release(int32_t* delta) {
    for (auto& h : heard) {
        delta[0] -= h[0];
        delta[1] -= h[1];
    }
    DropLevels();
}

void Ay38912::DropLevels() {
    for (auto& h : heard) {
        h[0] = h[1] = 0;
    }
}

void Ay38912::RenderLevels(int32_t* left, int32_t* right, int n) {
    levelsDelta.assign(2 * size_t(n) + 2, 0);
    levelsDelta[0] = levelsCarry[0];
    levelsDelta[1] = levelsCarry[1];
    RenderDelta(levelsDelta.data(), n);
    int32_t l = levelsRun[0], r = levelsRun[1];
    for (int i = 0; i < n; ++i) {
        l += levelsDelta[2 * size_t(i)];
        r += levelsDelta[2 * size_t(i) + 1];
        left[i] = l;
        right[i] = r;
    }
    levelsRun[0] = l;
    levelsRun[1] = r;
    levelsCarry[0] = levelsDelta[2 * size_t(n)];
    levelsCarry[1] = levelsDelta[2 * size_t(n) + 1];
}

void Ay38912::Skip(int n) {
    sample += n;
    const int64_t now = Now();
    for (Tone& t : tone) {
        PassTone(t, now);
    }
    Rebase();
}

void Ay38912::Rebase() {
    // Whole seconds are taken off every count, so that they stay small.
    if (sample < kB) {
        return;
    }
    const int64_t seconds = sample / kB;
    sample -= seconds * kB;
    const int64_t ticks = seconds * kA;
    for (Tone& t : tone) {
        t.nextFlip -= ticks;
    }
    noiseNext -= ticks;
    envNext -= ticks;
}

}  // namespace krovel
