// Fuzz target: CSW files (the version and header come from the fuzzer), read, played and loaded.
#include "fuzz_tape_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    krovel::fuzz::FuzzTape("Compressed Square Wave\x1A", 23, L"f.csw", data, size);
    return 0;
}
