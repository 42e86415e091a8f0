// The 128K's sound chip, an AY-3-8912 clocked at 1.7734 MHz: sixteen registers behind a select
// port and a data port, three square-wave tone channels, a 17-bit noise generator, the envelope
// generator with its 16 shapes and the chip's logarithmic volume steps. It renders the level of
// each channel, averaged over every output sample (44100 a second).
#pragma once

#include <cstdint>

namespace krovel {

class Ay38912 {
public:
    static constexpr int32_t kClockHz = 1773400;
    // Tone, noise and envelope counters advance on the chip clock divided by 8.
    static constexpr int32_t kTickHz = kClockHz / 8;
    static constexpr int kRegisters = 16;

    Ay38912() { Reset(); }
    // All registers 0, counters and generators back to their start.
    void Reset();

    // Port 0xFFFD written: selects a register (values of 16 and more select none).
    void Select(uint8_t value) { selected = value; }
    uint8_t Selected() const { return selected; }
    // Port 0xFFFD read: the selected register (0xFF when none is).
    uint8_t Read() const;
    // Port 0xBFFD written: the selected register takes the value (masked to its width).
    void Write(uint8_t value);
    void WriteRegister(int reg, uint8_t value);
    uint8_t Register(int reg) const { return regs[reg & 15]; }

    // Whether the next samples can only be silence (every channel at fixed volume 0).
    bool Silent() const;
    // Renders n samples of the channels' levels (0 .. 65535 at full volume, steady high).
    void Render(int32_t* a, int32_t* b, int32_t* c, int n);

    // The published measured output levels of the chip's 16 volume steps, full scale 65535.
    static const uint16_t kVolume[16];

    // The envelope generator's current step (0..15), for tests.
    int EnvelopeLevel() const { return envLevel; }

private:
    struct Tone {
        int32_t period = 1;  // in ticks; the output flips every period ticks
        int32_t count = 0;   // ticks since the last flip
        int32_t out = 0;
    };
    void StepEnvelope();
    void RestartEnvelope();
    int32_t TicksHigh(Tone& t, int n);

    uint8_t regs[kRegisters] = {};
    uint8_t selected = 0;
    Tone tone[3];
    int32_t noisePeriod = 2, noiseCount = 0;
    uint32_t noiseShift = 1;
    int32_t envPeriod = 2, envCount = 0;
    int32_t envStep = 0, envLevel = 0, envAttack = 0, envHolding = 0;
    int32_t tickRemainder = 0;  // spreads the 5.027 ticks per sample
};

}  // namespace krovel
