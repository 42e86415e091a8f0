// Fuzz target: the tape reader on any TAP file, asked for blocks by a few fixed requests and by
// requests taken from the input's first bytes.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    auto& m = krovel::fuzz::FuzzMachine::Prepare(L"f.tap", data + 6, size - 6, false);
    krovel::TapeReader& tape = *m.machine.tapeReader;
    if (!tape.OpenTape(L"f.tap")) return 0;
    const int flag = data[0];
    const int address = data[1] | (data[2] << 8);
    const int length = data[3] | (data[4] << 8);
    for (int i = 0; i < 1 + data[5] % 8; ++i) {
        m.machine.IX.w = address;
        m.machine.DE.w = length;
        tape.LoadTapeBlock(i % 2 ? 0xFF : flag, address, length);
        tape.LoadTapeBlock(0x00, 0xFFF0, 0x20);
    }
    return 0;
}
