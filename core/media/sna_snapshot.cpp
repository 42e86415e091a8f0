// SNA snapshots: loading and saving the 48K file (the 48K model) and the 128K file (the 128K
// model, with every bank and the paging). A save goes through the file system's replacement, put
// in place only once completely written, so a failed save never destroys the old snapshot.
#include "core/media/sna_snapshot.h"

#include "core/machine/spectrum_machine.h"
#include "core/media/file_reading.h"
#include "core/media/snapshot_image.h"

namespace krovel {

namespace {

// Where each field sits in the 27-byte header.
enum SnaField : size_t {
    kI = 0,
    kHLAlt = 1,
    kDEAlt = 3,
    kBCAlt = 5,
    kFAlt = 7,
    kAAlt = 8,
    kHL = 9,
    kDE = 11,
    kBC = 13,
    kIY = 15,
    kIX = 17,
    kInterrupts = 19,  // bit 2: IFF2
    kR = 20,
    kF = 21,
    kA = 22,
    kSP = 23,
    kIM = 25,
    kBorder = 26,  // bits 0-2 the border, bit 4 the speaker
};
// After the 128K file's third bank: PC, the last write to port 0x7FFD, the TR-DOS flag (ignored).
enum SnaTailField : size_t { kTailPC = 0, kTailPaging = 2, kTailSize = 4 };

constexpr size_t kBank = kSnapshotBankSize;

SnapshotRegisters RegistersFromHeader(ByteSpan h) {
    SnapshotRegisters r;
    r.i = ByteAt(h, kI);
    r.hl_ = WordAt(h, kHLAlt);
    r.de_ = WordAt(h, kDEAlt);
    r.bc_ = WordAt(h, kBCAlt);
    r.f_ = ByteAt(h, kFAlt);
    r.a_ = ByteAt(h, kAAlt);
    r.hl = WordAt(h, kHL);
    r.de = WordAt(h, kDE);
    r.bc = WordAt(h, kBC);
    r.iy = WordAt(h, kIY);
    r.ix = WordAt(h, kIX);
    r.iff2 = (ByteAt(h, kInterrupts) & 0x04) != 0;
    r.iff1 = r.iff2;  // the snapshot resumes as RETN would
    r.r = ByteAt(h, kR);
    r.f = ByteAt(h, kF);
    r.a = ByteAt(h, kA);
    r.sp = WordAt(h, kSP);
    const uint8_t im = ByteAt(h, kIM);
    r.im = im == 0 ? 0 : im == 1 ? 1 : 2;
    return r;
}

void BuildHeader(CSpectrumMachine& m, uint8_t* h) {
    h[kI] = static_cast<uint8_t>(m.I);
    PutWord(h + kHLAlt, m.HL_.w);
    PutWord(h + kDEAlt, m.DE_.w);
    PutWord(h + kBCAlt, m.BC_.w);
    m.SwapFlags();
    h[kFAlt] = m.GetF();
    m.SwapFlags();
    h[kAAlt] = m.A_;
    PutWord(h + kHL, m.HL.w);
    PutWord(h + kDE, m.DE.w);
    PutWord(h + kBC, m.BC.w);
    PutWord(h + kIY, m.IY.w);
    PutWord(h + kIX, m.IX.w);
    h[kInterrupts] = m.IFF2 ? 4 : 0;
    h[kR] = static_cast<uint8_t>((m.rBase & 0x7F) | m.rBit7);
    h[kF] = m.GetF();
    h[kA] = m.A;
    PutWord(h + kSP, m.SP.w);
    h[kIM] = static_cast<uint8_t>(m.IM);
    h[kBorder] = static_cast<uint8_t>(m.borderColour & 7);
}

}  // namespace

Parsed<SnapshotImage> ParseSna(ByteSpan file, bool machineIs48K) {
    const bool is128K = IsSna128KSize(int64_t(file.size()));
    if (is128K && machineIs48K) return Parsed<SnapshotImage>::Fail(FileError::Needs128K);
    Parsed<SnapshotImage> parsed;
    SnapshotImage& image = parsed.value;
    ByteCursor in(file);
    ByteSpan header;
    in.Bytes(kSnaHeaderSize, header);  // the sizes told SNA apart, so the header is there
    image.registers = RegistersFromHeader(header);
    image.border = ByteAt(header, kBorder) & 7;
    image.speaker = ByteAt(header, kBorder) & 0x10;
    // A bank the file ends inside keeps zeros for the bytes it lacks.
    if (!is128K) {
        for (int bank : {5, 2, 0}) in.CopyUpTo(image.Bank(bank));
        image.returnFromStack = true;
        return parsed;
    }
    in.CopyUpTo(image.Bank(5));
    in.CopyUpTo(image.Bank(2));
    // The third block is the bank paged at 0xC000; it is known only from the bytes after it.
    uint8_t third[kBank] = {};
    const size_t thirdLength = in.CopyUpTo(third);
    uint8_t tailBytes[kTailSize] = {};
    in.CopyUpTo(tailBytes);
    const ByteSpan tail(tailBytes);
    const uint8_t paging = ByteAt(tail, kTailPaging);
    const int paged = paging & 7;
    std::copy(third, third + thirdLength, image.Bank(paged).begin());
    for (int bank = 0; bank < 8; ++bank)
        if (bank != 5 && bank != 2 && bank != paged) in.CopyUpTo(image.Bank(bank));
    image.registers.pc = WordAt(tail, kTailPC);
    image.paging = paging;
    return parsed;
}

bool CSpectrumMachine::WriteSna(const std::wstring& path) {
    std::unique_ptr<IFile> file = owner.Files().OpenReplacement(path);
    if (!file) return false;
    uint8_t h[kSnaHeaderSize];
    bool ok = true;
    if (is48K) {
        // PC goes onto the emulated stack for the file only: the two bytes below SP (or the junk
        // page, for a stack in ROM) get their old values back once the file is written.
        const uint32_t pushed = (SP.w - 2) & 0xFFFF;
        uint8_t* const low = &writePage[(pushed >> 14) & 3][pushed];
        uint8_t* const high = &writePage[((pushed + 1) >> 14) & 3][(pushed + 1) & 0xFFFF];
        const uint8_t oldLow = *low, oldHigh = *high;
        const uint32_t savedSP = SP.w;
        SP.w = pushed;
        WriteWord(SP.w, static_cast<uint16_t>(PC.w));
        BuildHeader(*this, h);
        ok = file->Write(h, kSnaHeaderSize);
        for (int bank : {5, 2, 0}) ok = ok && file->Write(ramBank[bank], kBankSize);
        SP.w = savedSP;
        *high = oldHigh;
        *low = oldLow;
    } else {
        // The 128K layout: banks 5, 2 and the paged one, PC and the paging, then the other banks
        // in ascending order (a paged bank 2 or 5 is thus stored twice).
        BuildHeader(*this, h);
        const int paged = lastPagingValue & 7;
        uint8_t tail[kTailSize] = {};
        PutWord(tail + kTailPC, PC.w);
        tail[kTailPaging] = lastPagingValue;
        ok = file->Write(h, kSnaHeaderSize);
        for (int bank : {5, 2, paged}) ok = ok && file->Write(ramBank[bank], kBankSize);
        ok = ok && file->Write(tail, sizeof tail);
        for (int bank = 0; bank < 8; ++bank)
            if (bank != 5 && bank != 2 && bank != paged) ok = ok && file->Write(ramBank[bank], kBankSize);
    }
    // A failed write leaves the old file: the replacement is only put in place when complete.
    if (!ok) return false;
    return file->Close();
}

}  // namespace krovel
