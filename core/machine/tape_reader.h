// Loads TAP blocks straight into memory for the ROM's tape-load trap: the blocks of the open file
// are taken in order, and after the last one the tape starts again from its first block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/machine/file_object.h"

namespace krovel {

class CSpectrumMachine;

class TapeReader {
public:
    // Data is read in pieces of this size to keep file calls few.
    static constexpr size_t kPieceSize = 512;

    explicit TapeReader(CSpectrumMachine& machine);
    ~TapeReader();

    // Closes the open file, opens path for reading from its first block; returns 1 when open, else 0.
    int OpenTape(const std::wstring& path);
    // Loads the next block if its flag byte is expectedFlag: 0 on success, -1 on failure. Updates the
    // machine's DE and IX as the ROM loader would leave them.
    int LoadTapeBlock(int expectedFlag, int address, int length);
    bool IsOpen() const { return open != 0; }

private:
    bool ReadByte(uint8_t& value);
    void Skip(size_t count);
    // Copies count bytes of the file to memory from address upward, XOR-ing them into checksum;
    // returns how many were read.
    size_t LoadToMemory(uint32_t address, size_t count);

    CSpectrumMachine& machine;
    std::unique_ptr<IFile> file;
    int32_t open = 0;
    uint8_t checksum = 0;
};

}  // namespace krovel
