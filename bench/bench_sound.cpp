// The cost of the sound per emulated frame: the beeper's box filter with a busy stream of edges,
// the sound chip with three tones, noise and an envelope, the mix and the queueing, against the
// cost of a whole frame of the 128K machine with its sound on and off.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "core/machine/beeper_sound.h"
#include "core/machine/plain_machine_owner.h"
#include "core/machine/spectrum_machine.h"
#include "core/machine/std_file_system.h"

namespace krovel {
namespace {

// A sound card that takes every buffer at once and keeps nothing.
class NullWaveDevice final : public IWaveDevice {
public:
    int DeviceCount() override { return 1; }
    bool MapperFormats(uint32_t& f) override {
        f = kWaveFormat4S16;
        return true;
    }
    bool Open(const WaveFormat&, uintptr_t) override { return true; }
    bool Prepare(WaveHeader&) override { return true; }
    bool Unprepare(WaveHeader&) override { return true; }
    bool Write(WaveHeader& h) override {
        benchmark::DoNotOptimize(h.data[0]);
        return true;
    }
    bool Reset() override { return true; }
    bool Close() override { return true; }
};

// A tune on all three channels: tones at three pitches (1: alone; 2: with noise on C all the
// time and the envelope on B, the heaviest load).
void StartAyTune(Ay38912& ay, int kind) {
    const uint8_t regs[][2] = {{0, 0xFC}, {1, 0},  {2, 0x7E}, {3, 1},   {4, 0x40},  {5, 0},  {6, 5},
                               {7, 0x38}, {8, 15}, {9, 13},   {10, 12}, {11, 0x00}, {12, 4}, {13, 14}};
    for (auto [r, v] : regs) ay.WriteRegister(r, v);
    if (kind == 2) {
        ay.WriteRegister(7, 0x18);
        ay.WriteRegister(9, 0x10);
    }
}

void BM_SoundFrame(benchmark::State& state) {
    const int edges = int(state.range(0));
    const int ayKind = int(state.range(1));
    const bool ayOn = ayKind != 0;
    NullWaveDevice device;
    BeeperSound sound;
    sound.ayPresent = ayOn;
    if (!sound.OpenSound(&device, 0)) {
        state.SkipWithError("no sound");
        return;
    }
    if (ayOn) StartAyTune(sound.ay, ayKind);
    for (auto _ : state) {
        for (int e = 0; e < edges; ++e) sound.BeeperEdge(e * (70000 / (edges + 1)), (e & 1) ? 0 : 16);
        sound.FlushFrame();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MachineFrames128K(benchmark::State& state) {
    const int tune = int(state.range(0));  // 0: sound off; 1, 2: sound on, StartAyTune's kinds
    const bool soundOn = tune != 0;
    NullWaveDevice device;
    PlainMachineOwner owner(nullptr, &device);
    auto machine = std::make_unique<CSpectrumMachine>(owner);
    machine->LoadRoms(true, WidePath(KROVEL_ROM_DIR));
    if (!owner.messages.empty()) {
        state.SkipWithError("ROM images not found");
        return;
    }
    if (soundOn) machine->soundEnabled = machine->OpenSound(0);
    machine->ClearMemoryAndReset();
    for (int i = 0; i < 200; ++i) machine->RunFrame();  // to the menu
    if (soundOn) StartAyTune(machine->beeper.ay, tune);
    for (auto _ : state) machine->RunFrame();
    state.SetItemsProcessed(state.iterations());
}

// A 128K machine at its menu playing StartAyTune's tune `tune` (0: the chip silent), fast or exact.
struct TuneMachine {
    TuneMachine(bool soundOn, bool exact, int tune) : owner(nullptr, &device) {
        machine = std::make_unique<CSpectrumMachine>(owner);
        machine->LoadRoms(true, WidePath(KROVEL_ROM_DIR));
        if (!owner.messages.empty()) return;
        if (soundOn) machine->soundEnabled = machine->OpenSound(0);
        if (exact) machine->SetExactTiming(true);
        machine->ClearMemoryAndReset();
        for (int i = 0; i < 200; ++i) Frame();  // to the menu
        if (tune != 0) StartAyTune(machine->beeper.ay, tune);
        ready = true;
    }
    void Frame() {
        machine->RunFrame();
        // The card takes every buffer at once: each frame's sound is copied into the ring.
        while (machine->beeper.Ring().Queued() > 0) machine->BufferDone();
    }
    NullWaveDevice device;
    PlainMachineOwner owner;
    std::unique_ptr<CSpectrumMachine> machine;
    bool ready = false;
};

// The share of the sound in a frame's time: the same tune frame with the sound on and off, the
// two machines run in turn so that the load of the host weighs on both alike. The iteration time
// is the frame with sound; "sound_pct" is (on - off) / on.
void BM_SoundShare128K(benchmark::State& state) {
    const bool exact = state.range(0) != 0;
    const int tune = int(state.range(1));
    TuneMachine on(true, exact, tune), off(false, exact, tune);
    if (!on.ready || !off.ready || !on.machine->soundEnabled) {
        state.SkipWithError("ROM images or sound missing");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double onSeconds = 0, offSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        on.Frame();
        const auto t1 = Clock::now();
        off.Frame();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        onSeconds += a;
        offSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
    }
    const double frames = double(state.iterations());
    state.counters["on_us"] = 1e6 * onSeconds / frames;
    state.counters["off_us"] = 1e6 * offSeconds / frames;
    state.counters["sound_pct"] = onSeconds > 0 ? 100.0 * (onSeconds - offSeconds) / onSeconds : 0;
}

BENCHMARK(BM_SoundFrame)
    ->ArgNames({"edges", "ay"})
    ->Args({0, 0})
    ->Args({100, 0})
    ->Args({400, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({100, 1})
    ->Args({400, 2});
BENCHMARK(BM_MachineFrames128K)->ArgName("tune")->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SoundShare128K)->ArgNames({"exact", "tune"})->ArgsProduct({{0, 1}, {0, 1, 2}})->UseManualTime();

}  // namespace
}  // namespace krovel
