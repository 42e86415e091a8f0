// Z80 snapshot run-length decoding.
#include "core/media/z80_compression.h"

namespace krovel {

namespace {

// Expands run-length data into a fixed page or through a store callback. Both decoders walk the
// input with an index and share IsRun and IsCutRun, which must be asked in that order before the
// count and value are read. They keep no state between calls.
constexpr uint8_t kEscape = 0xED;

bool IsRun(std::span<const uint8_t> input, size_t i) {
    return i + 1 < input.size() && input[i] == kEscape && input[i + 1] == kEscape;
}

// A run cut off by the end of the data: its missing bytes are not decoded.
bool IsCutRun(std::span<const uint8_t> input, size_t i) { return i + 3 >= input.size(); }

}  // namespace

Z80BlockResult DecodeZ80Block(std::span<const uint8_t> input, std::span<uint8_t> page) {
    Z80BlockResult result;
    for (size_t i = 0; i < input.size();) {
        size_t count = 1;
        uint8_t value = input[i];
        if (IsRun(input, i)) {
            if (IsCutRun(input, i)) break;
            count = input[i + 2];
            value = input[i + 3];
            i += 4;
        } else {
            i += 1;
        }
        for (size_t k = 0; k < count; ++k) {
            // Tested before a byte is stored, so data that fills the page exactly is no overrun,
            // nor is a run of count 0 after it.
            if (result.written == page.size()) {
                result.overrun = true;
                return result;
            }
            page[result.written++] = value;
        }
    }
    return result;
}

size_t DecodeZ80Image(std::span<const uint8_t> input, const std::function<void(uint32_t, uint8_t)>& store) {
    uint32_t address = 0x4000;
    size_t i = 0;
    while (address < 0x10000 && i < input.size()) {
        if (IsRun(input, i)) {
            if (IsCutRun(input, i)) return input.size();
            const uint8_t count = input[i + 2], value = input[i + 3];
            i += 4;
            // The address is not tested inside a run: 255 copies from 0xFFFF reach 0x100FD.
            for (int k = 0; k < count; ++k) store(address++, value);
        } else {
            store(address++, input[i++]);
        }
    }
    return i;
}

}  // namespace krovel
