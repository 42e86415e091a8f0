// The TAP reader behind the tape-load trap. A TAP file is a row of blocks, each a 16-bit length N
// followed by N bytes: flag, data, and a checksum that XORs flag and data to zero.
// File errors are short reads; a truncated tape never reads past what the file holds.
#include "core/machine/tape_reader.h"

#include "core/machine/spectrum_machine.h"

namespace krovel {

TapeReader::TapeReader(CSpectrumMachine& m) : machine(m) {}

TapeReader::~TapeReader() {
    if (file) file->Close();
}

int TapeReader::OpenTape(const std::wstring& path) {
    if (file) file->Close();
    file = machine.owner.Files().Open(path, FileMode::Read);
    open = file ? 1 : 0;
    return open;
}

bool TapeReader::ReadByte(uint8_t& value) { return file->Read(&value, 1) == 1; }

void TapeReader::Skip(size_t count) {
    uint8_t piece[kPieceSize];
    while (count > 0) {
        size_t want = count < kPieceSize ? count : kPieceSize;
        size_t got = file->Read(piece, want);
        if (got == 0) return;  // the end of the file ends the skip
        count -= got;
    }
}

size_t TapeReader::LoadToMemory(uint32_t address, size_t count) {
    uint8_t piece[kPieceSize];
    size_t loaded = 0;
    while (loaded < count) {
        size_t want = count - loaded < kPieceSize ? count - loaded : kPieceSize;
        size_t got = file->Read(piece, want);
        for (size_t i = 0; i < got; ++i) {
            // Through writePage: ROM addresses land on the junk page, and 0xFFFF wraps to 0x0000.
            machine.WriteByte((address + loaded + i) & 0xFFFF, piece[i]);
            checksum ^= piece[i];
        }
        loaded += got;
        if (got < want) break;
    }
    return loaded;
}

int TapeReader::LoadTapeBlock(int expectedFlag, int address, int length) {
    if (!open || !file) return -1;

    uint8_t lengthLow = 0, lengthHigh = 0, flag = 0, stored = 0;
    if (!ReadByte(lengthLow)) {
        // The end of the tape: it rewinds by itself.
        if (!file->Seek(0) || !ReadByte(lengthLow)) return -1;
    }
    if (!ReadByte(lengthHigh)) return -1;
    const uint32_t blockLength = lengthLow | (lengthHigh << 8);
    // N counts flag and checksum too; a block too short to hold them has no data.
    const uint32_t dataLength = blockLength >= 2 ? blockLength - 2 : 0;
    if (blockLength == 0) return -1;

    if (!ReadByte(flag)) return -1;
    checksum = flag;
    if (blockLength == 1) return -1;  // no checksum byte follows

    const uint32_t wanted = static_cast<uint32_t>(length) & 0xFFFF;
    if (flag != static_cast<uint8_t>(expectedFlag)) {
        // Passed over whole: the next call reads the block after it.
        Skip(dataLength);
        ReadByte(stored);
        return -1;
    }

    const uint32_t toLoad = dataLength >= wanted ? wanted : dataLength;
    const uint32_t start = static_cast<uint32_t>(address) & 0xFFFF;
    LoadToMemory(start, toLoad);
    if (dataLength > wanted) Skip(dataLength - wanted);  // not covered by the checksum
    if (!ReadByte(stored)) return -1;

    machine.DE.w = 0;
    machine.IX.w = (start + toLoad) & 0xFFFF;
    if (dataLength < wanted) return -1;  // a short block fails without comparing the checksum
    if (stored != checksum) return -1;   // the ROM reports the tape error itself
    machine.PC.w = 0x05E2;
    return 0;
}

}  // namespace krovel
