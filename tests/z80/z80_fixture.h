// A bare processor for the z80 tests: records the calls the processor makes on the machine and
// runs hand-assembled programs placed in RAM one instruction (or a given budget) at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "core/z80/spectrum_core.h"

namespace krovel::test {

class TestCore : public CSpectrumCore {
public:
    struct Edge {
        int tstate, level;
    };
    struct TapeCall {
        int flag, address, length;
    };
    struct Tone {
        int frequency, durationMs;
    };

    std::vector<uint16_t> portsRead;
    std::vector<uint8_t> pagingWrites;
    std::vector<Edge> edges;
    std::vector<TapeCall> tapeCalls;
    std::vector<Tone> tones;
    uint8_t portValue = 0xFF;
    int tapeResult = -1;
    int endOfFrameCalls = 0;

    uint8_t ReadPort(uint16_t port) override {
        portsRead.push_back(port);
        return portValue;
    }
    void SetPaging(uint8_t value) override {
        pagingWrites.push_back(value);
        MapPage(3, ramBank[value & 7], ramBank[value & 7]);
    }
    void BeeperEdge(int tstate, int level) override { edges.push_back({tstate, level}); }
    int LoadTapeBlock(int flag, int address, int length) override {
        tapeCalls.push_back({flag, address, length});
        if (tapeResult == 0) {
            DE.w = 0;
            IX.w = (IX.w + length) & 0xFFFF;
        }
        return tapeResult;
    }
    void PlayTone(int frequency, int durationMs) override { tones.push_back({frequency, durationMs}); }
    int EndOfFrame() override {
        ++endOfFrameCalls;
        return CSpectrumCore::EndOfFrame();
    }

    // Bytes into memory through the pages' real areas (ROM included), bypassing the write pages.
    void Poke(uint32_t address, std::initializer_list<int> bytes) {
        for (int b : bytes) {
            address &= 0xFFFF;
            const int page = int(address >> 14);
            uint8_t* area = page == 0 ? basicRom : ramBank[page == 1 ? 5 : page == 2 ? 2 : 0];
            area[address & 0x3FFF] = uint8_t(b);
            ++address;
        }
    }
    // A program at PC, with the stack high in RAM.
    void Load(std::initializer_list<int> bytes, uint16_t at = 0x8000) {
        Poke(at, bytes);
        PC.w = at;
        SP.w = 0xFF00;
    }
    // Runs exactly one instruction (zero-time instructions run on into the next) and returns its
    // T-states.
    int Step() {
        cycleCounter = -1;
        RunFrame();
        return cycleCounter + 1;
    }
    // Runs instructions until `budget` T-states are spent; returns the T-states taken.
    int Run(int budget) {
        cycleCounter = -budget;
        RunFrame();
        return cycleCounter + budget;
    }
    uint8_t Peek(uint16_t address) const { return ReadByte(address); }
};

}  // namespace krovel::test
