// Loading a 40 KB turbo block through the tape signal: the turbo loader of the tape tests
// (assembled at 0xF000) reads it from the EAR bit on the booted 48K machine, frame after frame, as
// accelerated loading runs. Reported as the tape's real playing time over the host time it took
// ("x_real_time"; the goal is at least 50).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "core/machine/plain_machine_owner.h"
#include "core/machine/spectrum_machine.h"
#include "core/machine/std_file_system.h"
#include "core/media/memory_file_system.h"

namespace krovel {
namespace {

constexpr uint16_t kBase = 0xF000, kDestination = 0x4000;
constexpr size_t kBlockSize = 40 * 1024;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// A TZX of one turbo block as the loader expects it: pilot 1000 x 1500, syncs 300, bits 400/800,
// data then its XOR checksum.
std::vector<uint8_t> TurboTape(std::vector<uint8_t>& data, double& seconds) {
    uint32_t x = 12345;
    data.clear();
    for (size_t i = 0; i < kBlockSize; ++i) {
        x = x * 1103515245u + 12345u;
        data.push_back(uint8_t(x >> 16));
    }
    std::vector<uint8_t> payload = data;
    uint8_t sum = 0;
    for (uint8_t b : data) sum ^= b;
    payload.push_back(sum);
    std::vector<uint8_t> tzx = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20, 0x11};
    for (uint32_t v : {1000u, 300u, 300u, 400u, 800u, 1500u}) Put16(tzx, v);
    tzx.push_back(8);
    Put16(tzx, 500);
    Put16(tzx, uint32_t(payload.size()));
    tzx.push_back(uint8_t(payload.size() >> 16));
    tzx.insert(tzx.end(), payload.begin(), payload.end());
    // Its real playing time.
    uint64_t t = 1500ull * 1000 + 600;
    for (uint8_t b : payload)
        for (int bit = 0; bit < 8; ++bit) t += (b >> bit) & 1 ? 1600 : 800;
    seconds = double(t) / 3500000.0;
    return tzx;
}

void TurboBlockThroughTheSignal(benchmark::State& state) {
    std::ifstream in(KROVEL_BENCH_TURBO_LOADER, std::ios::binary);
    const std::vector<uint8_t> loader((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (loader.empty()) {
        state.SkipWithError("turbo loader not assembled (pasmo)");
        return;
    }
    std::vector<uint8_t> data;
    double tapeSeconds = 0;
    MemoryFileSystem fs;
    fs.files[L"turbo.tzx"] = TurboTape(data, tapeSeconds);
    for (const wchar_t* rom : {L"spectrum.rom"}) {
        std::ifstream r(std::string(KROVEL_ROM_DIR) + "/spectrum.rom", std::ios::binary);
        fs.files[rom].assign(std::istreambuf_iterator<char>(r), std::istreambuf_iterator<char>());
    }
    double hostSeconds = 0;
    bool loaded = true;
    for (auto _ : state) {
        state.PauseTiming();
        PlainMachineOwner owner(&fs);
        auto machine = std::make_unique<CSpectrumMachine>(owner);
        machine->LoadRoms(false, L"");
        for (int i = 0; i < 200; ++i) machine->RunFrame();
        for (size_t i = 0; i < loader.size(); ++i) machine->WriteByte(uint32_t(kBase + i), loader[i]);
        const uint8_t params[] = {1, uint8_t(kDestination), uint8_t(kDestination >> 8), uint8_t(kBlockSize),
                                  uint8_t(kBlockSize >> 8)};
        for (size_t i = 0; i < sizeof params; ++i) machine->WriteByte(uint32_t(kBase + 0xF10 + i), params[i]);
        machine->WriteByte(kBase + 0xF08, 0);
        machine->PC.w = kBase;
        machine->Tape().OpenTape(L"turbo.tzx");
        machine->Tape().Play();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 50 * 600 && machine->ReadByte(kBase + 0xF08) != 0xAA; ++frame) machine->RunFrame();
        hostSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        loaded = loaded && machine->ReadByte(kBase + 0xF00) == 0;
        for (size_t i = 0; i < data.size() && loaded; ++i)
            loaded = machine->ReadByte(uint32_t(kDestination + i)) == data[i];
        state.ResumeTiming();
    }
    if (!loaded) {
        state.SkipWithError("the block did not load");
        return;
    }
    state.counters["tape_s"] = tapeSeconds;
    state.counters["x_real_time"] = tapeSeconds * double(state.iterations()) / hostSeconds;
}
BENCHMARK(TurboBlockThroughTheSignal)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace krovel
