// Fuzz target: TZX files, read, played and loaded through the deck.
#include "fuzz_tape_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krovel::fuzz::FuzzTape("ZXTape!\x1A\x01\x14", 10, L"f.tzx", data, size);
    return 0;
}
