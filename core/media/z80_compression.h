// The run-length coding of Z80 snapshots: ED ED n b stands for n copies of b, every other byte
// (a lone ED included) for itself. Decoders work on bounded spans and never read past their input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace krovel {

struct Z80BlockResult {
    size_t written = 0;    // bytes stored into the page
    bool overrun = false;  // the data expands beyond the page; nothing past it was written
};

// Decodes all of input into page (16 KB), stopping before the byte that would overflow it.
Z80BlockResult DecodeZ80Block(std::span<const uint8_t> input, std::span<uint8_t> page);

// Decodes a version 1 memory image: bytes go to store(address) from 0x4000 upward while the address
// is below 0x10000 and input remains. A run that crosses the top goes on at 0x10000 and up, which
// store maps as it likes (the machine: its junk page). Returns the bytes consumed.
size_t DecodeZ80Image(std::span<const uint8_t> input, const std::function<void(uint32_t, uint8_t)>& store);

}  // namespace krovel
