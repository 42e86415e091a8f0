// The 128K's sound chip, an AY-3-8912 clocked at 1.7734 MHz: sixteen registers behind a select
// port and a data port, three square-wave tone channels, a 17-bit noise generator, the envelope
// generator with its 16 shapes and the chip's logarithmic volume steps. It renders the level of
// each channel, averaged over every output sample (44100 a second).
//
// Rendering follows events rather than every tick of the chip: between two flips of a tone, two
// steps of the envelope or two register writes the channels hold their levels, and runs of
// samples are filled at once. Time is counted in ticks of the chip clock / 8 (221675 a second);
// sample S starts at tick floor(S x 221675 / 44100).
#pragma once

#include <cstdint>

namespace krovel {

class Ay38912 {
public:
    static constexpr int32_t kClockHz = 1773400;
    // Tone, noise and envelope counters advance on the chip clock divided by 8.
    static constexpr int32_t kTickHz = kClockHz / 8;
    static constexpr int kRegisters = 16;
    static constexpr int kMaxRender = 4096;  // samples rendered in one part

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
    // The level of a channel at full volume, steady high, in the rendered samples (65535 unless
    // set): the mix can then add the channels as they come.
    void SetFullScale(int32_t level);
    // Renders n samples of the channels' levels (0 .. the full scale).
    void Render(int32_t* a, int32_t* b, int32_t* c, int n);
    // Lets n samples pass without rendering them (no channel can be heard).
    void Skip(int n);

    // The published measured output levels of the chip's 16 volume steps, full scale 65535.
    static const uint16_t kVolume[16];

    // The envelope generator's current step (0..15), for tests.
    int EnvelopeLevel() const { return envLevel; }

private:
    struct Tone {
        int32_t period = 1;    // ticks between flips
        int64_t nextFlip = 1;  // tick of the next flip
        int32_t out = 0;
    };
    static int64_t TickAt(int64_t sample);
    static int64_t SampleOf(int64_t tick);
    int64_t Now() const { return TickAt(sample); }
    void StepEnvelope();
    void RestartEnvelope();
    void CatchUpEnvelope(int64_t tick);
    void RenderPart(int32_t* a, int32_t* b, int32_t* c, int n);
    void RenderSegment(int32_t* const out[3], int64_t s0, int64_t s1);
    void RenderTone(Tone& t, int32_t volume, int32_t* out, int64_t s0, int64_t s1);
    void RenderNoise(int64_t s0, int64_t s1);
    static void PassTone(Tone& t, int64_t endTick);
    void Rebase();

    uint8_t regs[kRegisters] = {};
    uint8_t selected = 0;
    int64_t sample = 0;  // samples rendered since the last rebase
    int64_t first = 0;   // the first sample of the current Render call
    Tone tone[3];
    int32_t noisePeriod = 2;
    int64_t noiseNext = 2;
    uint32_t noiseShift = 1;
    int32_t envPeriod = 2;
    int64_t envNext = 2;
    int32_t envStep = 0, envLevel = 0, envAttack = 0, envHolding = 0;
    uint8_t noiseBits[kMaxRender] = {};
    int32_t level[16] = {};  // kVolume at the full scale
};

}  // namespace krovel
