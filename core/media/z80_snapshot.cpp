// The Z80 snapshot reader (versions 1 to 3): a 30-byte register header, for versions 2 and 3 an
// extension block, then either one 48 KB image or compressed 16 KB pages. Every error shows its
// box and leaves a cleared, reset machine.
#include <algorithm>
#include <cstring>
#include <span>

#include "core/machine/spectrum_machine.h"
#include "core/media/file_reading.h"
#include "core/media/z80_compression.h"

namespace krovel {

namespace {

constexpr size_t kHeaderSize = 30;
constexpr uint16_t kRawBlockLength = 0xFFFF;  // a page stored without compression
// Nothing past eight pages of the largest length can be decoded, whatever the file's size.
constexpr size_t kMaxBlockData = 8 * (3 + 0xFFFF);

// The extension lengths accepted, with the hardware modes that mean SamRam, the first mode that is
// not valid, and the modes whose snapshot holds the eight pages of a 128K machine.
struct ExtensionKind {
    uint16_t length;
    uint8_t samRamMode;
    uint8_t firstInvalidMode;
    uint8_t first128KMode, last128KMode;
};
constexpr ExtensionKind kExtensions[] = {
    {23, 2, 5, 3, 4},  // version 2
    {54, 2, 7, 4, 6},  // version 3
    {55, 2, 7, 4, 6},  // version 3 with the last write to port 0x1FFD (ignored)
    {58, 2, 8, 4, 6},  // version 3, longer variant (mode 7, the +3, is read as three pages)
};

// The RAM bank a page number names, or -1. 48K snapshots number the three pages of the 48K map.
int BankOfPage(int page, bool pages128K) {
    if (pages128K) return page >= 3 && page <= 10 ? page - 3 : -1;
    switch (page) {
        case 4: return 2;  // 0x8000
        case 5: return 0;  // 0xC000
        case 8: return 5;  // 0x4000
        default: return -1;
    }
}

}  // namespace

bool CSpectrumMachine::LoadZ80(IFile& file, int64_t size) {
    auto fail = [this](const wchar_t* title, const wchar_t* text) {
        owner.ShowMessage(title, text);
        ClearMemoryAndReset();
        return false;
    };
    auto invalid = [&fail] { return fail(L"Not a valid Z80 file", L"Spectrum Emulator"); };

    uint8_t h[kHeaderSize];
    if (ReadFully(file, h, kHeaderSize) < kHeaderSize) return invalid();
    int64_t remaining = size - static_cast<int64_t>(kHeaderSize);

    A = h[0];
    SetF(h[1]);
    BC.w = Word(h + 2);
    HL.w = Word(h + 4);
    PC.w = Word(h + 6);
    SP.w = Word(h + 8);
    I = h[10];
    // Bit 7 of R is kept in the flag byte only; bit 7 of the R byte means nothing.
    const uint8_t flagByte = h[12] == 0xFF ? 1 : h[12];
    rBit7 = (flagByte & 0x01) ? 0x80 : 0;
    rBase = (h[11] & 0x7F) | rBit7;
    borderColour = (flagByte >> 1) & 7;
    if (soundEnabled) BeeperEdge(0, 0);
    DE.w = Word(h + 13);
    BC_.w = Word(h + 15);
    DE_.w = Word(h + 17);
    HL_.w = Word(h + 19);
    A_ = h[21];
    SwapFlags();
    SetF(h[22]);
    SwapFlags();
    IY.w = Word(h + 23);
    IX.w = Word(h + 25);
    IFF1 = h[27] != 0;
    IFF2 = h[28] != 0;
    IM = std::min(h[29] & 3, 2);

    const size_t dataCap = static_cast<size_t>(std::clamp<int64_t>(remaining, 0, kMaxBlockData));

    if (PC.w != 0) {
        // Version 1: one 48 KB image for 0x4000-0xFFFF, all of which must be there.
        size_t filled = 0;
        if (!(flagByte & 0x20)) {
            for (int bank : {5, 2, 0}) filled += ReadFully(file, ramBank[bank], kBankSize);
        } else {
            const std::vector<uint8_t> data = ReadUpTo(file, dataCap);
            DecodeZ80Image(data, [this, &filled](uint32_t address, uint8_t value) {
                WriteByte(address & 0xFFFF, value);
                ++filled;
            });
        }
        if (filled < 3 * kBankSize) return invalid();
        return true;
    }

    uint8_t lengthBytes[2];
    if (ReadFully(file, lengthBytes, 2) < 2) return invalid();
    const uint16_t extensionLength = Word(lengthBytes);
    const ExtensionKind* kind = nullptr;
    for (const ExtensionKind& k : kExtensions)
        if (k.length == extensionLength) kind = &k;
    if (!kind) return fail(L"Unknown version", L"Z80 extension error");

    uint8_t extension[58];
    if (ReadFully(file, extension, extensionLength) < extensionLength)
        return invalid();
    remaining -= 2 + extensionLength;
    PC.w = Word(extension);
    const uint8_t mode = extension[2];
    const uint8_t lastPortWrite = extension[3];  // the last byte written to port 0x7FFD
    if (mode == kind->samRamMode) return fail(L"SAM RAM not supported", L"Spectrum Emulator");
    if (mode >= kind->firstInvalidMode) return invalid();
    const bool snapshot128K = mode >= kind->first128KMode && mode <= kind->last128KMode;
    // A 128K snapshot needs the 128K machine; a 48K one fills the 48K map on either model.
    const bool pages128K = snapshot128K && !is48K;

    const std::vector<uint8_t> data = ReadUpTo(file, std::clamp<int64_t>(remaining, 0, kMaxBlockData));
    std::span<const uint8_t> rest(data);
    const int blocks = snapshot128K ? 8 : 3;
    // Every page the snapshot's model has must come, whole: a snapshot missing one does not hold together.
    uint8_t banksFilled = 0;
    for (int b = 0; b < blocks; ++b) {
        if (rest.size() < 3) return invalid();
        const uint16_t length = Word(rest.data());
        const int bank = BankOfPage(rest[2], pages128K);
        rest = rest.subspan(3);
        if (bank < 0) return fail(L"Try running on 128k ROM", L"Z80 page out of range");
        std::span<uint8_t> page(ramBank[bank], kBankSize);
        if (length == kRawBlockLength) {
            if (rest.size() < kBankSize) return invalid();
            std::memcpy(page.data(), rest.data(), kBankSize);
            rest = rest.subspan(kBankSize);
            banksFilled |= 1 << bank;
            continue;
        }
        if (length > rest.size()) return invalid();
        const Z80BlockResult decoded = DecodeZ80Block(rest.first(length), page);
        if (decoded.overrun) return fail(L"Memory page overrun", L"Z80 error:");
        if (decoded.written < kBankSize) return invalid();
        rest = rest.subspan(length);
        banksFilled |= 1 << bank;
    }
    const uint8_t banksNeeded = pages128K ? 0xFF : (1 << 5) | (1 << 2) | (1 << 0);
    if (banksFilled != banksNeeded) return invalid();
    // The program resumes with the banks, screen and ROM it had paged.
    if (pages128K) {
        pagingLocked = 0;  // the snapshot's own port value decides
        SetPaging(lastPortWrite);
    }
    // The sound chip (128K model only): its 16 registers and the one last selected.
    if (!is48K) {
        constexpr int kAySelected = 6, kAyRegisters = 7;
        for (int r = 0; r < Ay38912::kRegisters; ++r) beeper.ay.WriteRegister(r, extension[kAyRegisters + r]);
        beeper.ay.Select(extension[kAySelected]);
    }
    return true;
}

}  // namespace krovel
