// The AY-3-8912: registers, generators and the per-sample mean level of each channel.
#include "core/machine/ay_chip.h"

#include <algorithm>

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
// 2^24 / n, rounded up, for the 5 or 6 ticks of a sample.
constexpr int64_t kPerTicks[7] = {0, 0, 0, 0, 0, (16777216 + 4) / 5, (16777216 + 5) / 6};
}  // namespace

const uint16_t Ay38912::kVolume[16] = {0x0000, 0x0385, 0x053D, 0x0770, 0x0AD7, 0x0FD5, 0x15B0, 0x230C,
                                       0x2B4C, 0x43C1, 0x5A4B, 0x732F, 0x9204, 0xAFF1, 0xD921, 0xFFFF};

int64_t Ay38912::TickAt(int64_t s) { return s * kA / kB; }

int64_t Ay38912::SampleOf(int64_t tick) { return ((tick + 1) * kB - 1) / kA; }

void Ay38912::SetFullScale(int32_t full) {
    for (int v = 0; v < 16; ++v) {
        level[v] = int32_t((int64_t(kVolume[v]) * full + 32767) / 65535);
    }
}

void Ay38912::Reset() {
    if (level[15] == 0) {
        SetFullScale(65535);
    }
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

void Ay38912::RenderTone(Tone& t, int32_t volume, int32_t* out, int64_t s0, int64_t s1) {
    const int64_t endTick = TickAt(s1);
    int64_t cur = s0;
    int64_t curStart = TickAt(s0), curTick = curStart;
    int64_t high = 0;  // high ticks of sample cur so far
    for (;;) {
        const int64_t f = std::min(t.nextFlip, endTick);
        const int64_t sf = f >= endTick ? s1 : SampleOf(f);
        if (sf > cur) {
            // Close sample cur, then whole samples at the level of the moment.
            const int64_t nextStart = TickAt(cur + 1);
            if (t.out) {
                high += nextStart - curTick;
            }
            out[cur - first] = int32_t((volume * high * kPerTicks[nextStart - curStart]) >> 24);
            std::fill(out + (cur + 1 - first), out + (sf - first), t.out ? volume : 0);
            cur = sf;
            curStart = curTick = TickAt(sf);
            high = 0;
        }
        if (f >= endTick) {
            return;
        }
        if (t.out) {
            high += f - curTick;
        }
        curTick = f;
        t.out ^= 1;
        t.nextFlip += t.period;
    }
}

void Ay38912::RenderNoise(int64_t s0, int64_t s1) {
    // The noise bit of each sample: its state at the sample's end.
    int64_t tick = TickAt(s0);
    if (noiseNext < tick) {
        noiseNext = tick + 1;  // unused for a while: it goes on from now
    }
    // Sample ends step by 5 or 6 ticks: the remainder of s x 221675 / 44100 tells which.
    int64_t remainder = s0 * kA - tick * kB;
    uint32_t shift = noiseShift;
    int64_t next = noiseNext;
    uint8_t* bits = noiseBits + (s0 - first);
    for (int64_t s = s0; s < s1; ++s) {
        remainder += kA - 5 * kB;
        tick += 5;
        if (remainder >= kB) {
            remainder -= kB;
            ++tick;
        }
        while (next < tick) {
            // 17-bit shift register, fed back from bits 0 and 3.
            const uint32_t bit = (shift ^ (shift >> 3)) & 1;
            shift = (shift >> 1) | (bit << 16);
            next += noisePeriod;
        }
        *bits++ = uint8_t(shift & 1);
    }
    noiseShift = shift;
    noiseNext = next;
}

void Ay38912::RenderSegment(int32_t* const out[3], int64_t s0, int64_t s1) {
    const uint8_t mixer = regs[kMixer];
    const int64_t endTick = TickAt(s1);
    bool noiseDone = false;
    for (int ch = 0; ch < 3; ++ch) {
        Tone& t = tone[ch];
        const uint8_t v = regs[kVolumeA + ch];
        const int32_t volume = level[(v & 0x10) ? envLevel : (v & 0x0F)];
        const bool toneOn = ((mixer >> ch) & 1) == 0;
        const bool noiseOn = ((mixer >> (ch + 3)) & 1) == 0;
        int32_t* o = out[ch];
        if (volume == 0) {
            std::fill(o + (s0 - first), o + (s1 - first), 0);
            PassTone(t, endTick);
            continue;
        }
        if (toneOn) {
            RenderTone(t, volume, o, s0, s1);
        } else {
            std::fill(o + (s0 - first), o + (s1 - first), volume);
            PassTone(t, endTick);
        }
        if (noiseOn) {
            if (!noiseDone) {
                RenderNoise(s0, s1);
                noiseDone = true;
            }
            for (int64_t s = s0; s < s1; ++s) {
                o[s - first] &= -int32_t(noiseBits[s - first]);
            }
        }
    }
}

void Ay38912::Render(int32_t* a, int32_t* b, int32_t* c, int n) {
    // In parts that fit the noise buffer.
    while (n > kMaxRender) {
        RenderPart(a, b, c, kMaxRender);
        a += kMaxRender;
        b += kMaxRender;
        c += kMaxRender;
        n -= kMaxRender;
    }
    RenderPart(a, b, c, n);
}

void Ay38912::RenderPart(int32_t* a, int32_t* b, int32_t* c, int n) {
    int32_t* const out[3] = {a, b, c};
    first = sample;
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
        RenderSegment(out, s, segmentEnd);
        s = segmentEnd;
    }
    sample = s1;
    Rebase();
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
