// A ROM image as its reader gives it: the first 16 KB of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/media/byte_cursor.h"
#include "core/media/parsed.h"

namespace krovel {

constexpr size_t kRomSize = 16384;

struct RomImage {
    std::vector<uint8_t> bytes;  // kRomSize of them, fewer when the file is shorter
};

// The image; RomUnreadable when the file is shorter than kRomSize (the value then holds the bytes
// there are, which the slot still takes).
Parsed<RomImage> ParseRom(ByteSpan file);

}  // namespace krovel
