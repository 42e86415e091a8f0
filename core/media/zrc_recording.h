// ZRC recordings: a 12-byte header ("SP", six bytes, 'd', the model, whether a snapshot is named,
// the length of its name), the snapshot's name in UTF-16, then 4-byte entries to the end of the
// file. The header is read here; the entries are read by the replay as it goes on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/media/byte_cursor.h"
#include "core/media/parsed.h"

namespace krovel {

class CSpectrumMachine;
class IFileSystem;
class InputReplay;

constexpr size_t kZrcHeaderSize = 12;

struct ZrcHeader {
    uint8_t modelFlag = 0;  // nonzero: 128K
    bool hasSnapshot = false;
    size_t pathBytes = 0;  // the snapshot's name, right after the header
};

// The fixed header; Recording when it is short or not a recording's.
Parsed<ZrcHeader> ParseZrcHeader(ByteSpan header);
// The snapshot's name from its UTF-16 bytes (an odd last byte is no character).
std::wstring ParseZrcPath(ByteSpan pathBytes);

// Reads path's header and starts replay on its entries; false (replay discarded) on any failure.
bool OpenRecording(InputReplay& replay, IFileSystem& files, const std::wstring& path);
// The machine's replay: the one running is discarded (its keys released) first.
bool LoadRecording(CSpectrumMachine& machine, const std::wstring& path);

}  // namespace krovel
