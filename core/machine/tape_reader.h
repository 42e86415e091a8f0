// Loads TAP blocks straight into memory for the ROM's tape-load trap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/machine/file_object.h"

namespace krovel {

class CSpectrumMachine;

class TapeReader {
public:
    explicit TapeReader(CSpectrumMachine& machine);
    ~TapeReader();

    // Closes the open file, opens path; returns 1 when open, else 0.
    int OpenTape(const std::wstring& path);
    // 0 on success, -1 on failure; updates the machine's DE and IX.
    int LoadTapeBlock(int expectedFlag, int address, int length);
    bool IsOpen() const { return open != 0; }

private:
    CSpectrumMachine& machine;
    std::unique_ptr<IFile> file;
    int32_t open = 0;
    uint8_t checksum = 0;
};

}  // namespace krovel
