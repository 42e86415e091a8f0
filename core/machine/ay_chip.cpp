// The AY-3-8912: registers, generators and the per-sample mean level of each channel.
#include "core/machine/ay_chip.h"

#include "core/machine/sound_format.h"

namespace krovel {

namespace {
// Width of each register: fine tone periods 8 bits, coarse 4, noise 5, volumes 5 (bit 4 =
// envelope), envelope period 16 bits, shape 4, the two I/O ports 8.
constexpr uint8_t kMask[Ay38912::kRegisters] = {0xFF, 0x0F, 0xFF, 0x0F, 0xFF, 0x0F, 0x1F, 0xFF,
                                                0x1F, 0x1F, 0x1F, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF};
enum : int { kMixer = 7, kVolumeA = 8, kEnvFine = 11, kEnvCoarse = 12, kEnvShape = 13, kPortA = 14 };
constexpr int kBaseTicks = Ay38912::kTickHz / kSoundRate;                  // 5
constexpr int kTickExcess = Ay38912::kTickHz - kBaseTicks * kSoundRate;    // per sample, in 1/44100
}  // namespace

const uint16_t Ay38912::kVolume[16] = {0x0000, 0x0385, 0x053D, 0x0770, 0x0AD7, 0x0FD5, 0x15B0, 0x230C,
                                       0x2B4C, 0x43C1, 0x5A4B, 0x732F, 0x9204, 0xAFF1, 0xD921, 0xFFFF};

void Ay38912::Reset() {
    for (uint8_t& r : regs) {
        r = 0;
    }
    selected = 0;
    for (Tone& t : tone) {
        t = Tone{};
    }
    noisePeriod = 2;
    noiseCount = 0;
    noiseShift = 1;
    envPeriod = 2;
    envCount = 0;
    tickRemainder = 0;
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
    if (reg < 6) {
        Tone& t = tone[reg >> 1];
        const int32_t p = regs[reg & ~1] | (regs[reg | 1] << 8);
        t.period = p ? p : 1;
        if (t.count >= t.period) {
            t.count = t.period - 1;  // a shorter period flips at the next tick
        }
    } else if (reg == 6) {
        // The noise generator steps at half the tone rate.
        noisePeriod = 2 * (regs[6] ? regs[6] : 1);
    } else if (reg == kEnvFine || reg == kEnvCoarse) {
        const int32_t p = regs[kEnvFine] | (regs[kEnvCoarse] << 8);
        envPeriod = 2 * (p ? p : 1);
    } else if (reg == kEnvShape) {
        RestartEnvelope();
    }
}

void Ay38912::RestartEnvelope() {
    envStep = 0;
    envCount = 0;
    envHolding = 0;
    envAttack = (regs[kEnvShape] & 0x04) ? 1 : 0;
    envLevel = envAttack ? 0 : 15;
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

bool Ay38912::Silent() const {
    for (int ch = 0; ch < 3; ++ch) {
        if (regs[kVolumeA + ch] != 0) {
            return false;  // a fixed volume above 0, or the envelope
        }
    }
    return true;
}

int32_t Ay38912::TicksHigh(Tone& t, int n) {
    int32_t toFlip = t.period - t.count;
    if (n < toFlip) {
        t.count += n;
        return t.out ? n : 0;
    }
    int32_t high = t.out ? toFlip : 0;
    int32_t rest = n - toFlip;
    t.out ^= 1;
    while (rest >= t.period) {
        high += t.out ? t.period : 0;
        rest -= t.period;
        t.out ^= 1;
    }
    t.count = rest;
    return high + (t.out ? rest : 0);
}

void Ay38912::Render(int32_t* a, int32_t* b, int32_t* c, int n) {
    int32_t* out[3] = {a, b, c};
    const uint8_t mixer = regs[kMixer];
    const bool noiseUsed = (mixer & 0x38) != 0x38;
    const bool envelopeUsed = ((regs[8] | regs[9] | regs[10]) & 0x10) != 0;
    // 2^24 / (n * n), rounded up, for the 5 or 6 ticks of a sample: the products of two tick
    // counts become fractions of full level with one multiplication.
    static constexpr int64_t kPerTicks2[7] = {0, 0, 0, 0, 0, (16777216 + 24) / 25, (16777216 + 35) / 36};
    for (int i = 0; i < n; ++i) {
        int ticks = kBaseTicks;
        tickRemainder += kTickExcess;
        if (tickRemainder >= kSoundRate) {
            tickRemainder -= kSoundRate;
            ++ticks;
        }
        int32_t noiseHigh = ticks;
        if (noiseUsed) {
            // The noise bit over the sample: its state after the steps within it.
            noiseCount += ticks;
            while (noiseCount >= noisePeriod) {
                noiseCount -= noisePeriod;
                // 17-bit shift register, fed back from bits 0 and 3.
                const uint32_t bit = (noiseShift ^ (noiseShift >> 3)) & 1;
                noiseShift = (noiseShift >> 1) | (bit << 16);
            }
            noiseHigh = (noiseShift & 1) ? ticks : 0;
        }
        if (envelopeUsed) {
            envCount += ticks;
            while (envCount >= envPeriod) {
                envCount -= envPeriod;
                StepEnvelope();
            }
        }
        for (int ch = 0; ch < 3; ++ch) {
            const int32_t toneHigh = TicksHigh(tone[ch], ticks);
            const int32_t tHigh = (mixer >> ch) & 1 ? ticks : toneHigh;
            const int32_t nHigh = (mixer >> (ch + 3)) & 1 ? ticks : noiseHigh;
            const uint8_t v = regs[kVolumeA + ch];
            const int32_t volume = kVolume[(v & 0x10) ? envLevel : (v & 0x0F)];
            out[ch][i] = int32_t((int64_t(volume) * (tHigh * nHigh) * kPerTicks2[ticks]) >> 24);
        }
    }
}

}  // namespace krovel
