// SNA snapshots: loading and saving the 48K file (the 48K model) and the 128K file (the 128K
// model, with every bank and the paging). A save goes through the file system's replacement, put
// in place only once completely written, so a failed save never destroys the old snapshot.
#include "core/media/sna_snapshot.h"

#include "core/machine/spectrum_machine.h"
#include "core/media/file_reading.h"

namespace krovel {

namespace {

// Registers from the header, common to the 48K and the 128K file.
void SetRegistersFromHeader(CSpectrumMachine& m, const uint8_t* h) {
    m.I = h[0];
    m.HL_.w = Word(h + 1);
    m.DE_.w = Word(h + 3);
    m.BC_.w = Word(h + 5);
    m.SwapFlags();
    m.SetF(h[7]);
    m.SwapFlags();
    m.A_ = h[8];
    m.HL.w = Word(h + 9);
    m.DE.w = Word(h + 11);
    m.BC.w = Word(h + 13);
    m.IY.w = Word(h + 15);
    m.IX.w = Word(h + 17);
    m.IFF2 = (h[19] & 0x04) ? 1 : 0;
    m.rBase = h[20];
    m.rBit7 = h[20] & 0x80;
    m.SetF(h[21]);
    m.A = h[22];
    m.SP.w = Word(h + 23);
    m.IM = h[25] == 0 ? 0 : h[25] == 1 ? 1 : 2;
    m.borderColour = h[26] & 7;
    if (m.soundEnabled) m.BeeperEdge(0, h[26] & 0x10);
}

void BuildHeader(CSpectrumMachine& m, uint8_t* h) {
    h[0] = static_cast<uint8_t>(m.I);
    PutWord(h + 1, m.HL_.w);
    PutWord(h + 3, m.DE_.w);
    PutWord(h + 5, m.BC_.w);
    m.SwapFlags();
    h[7] = m.GetF();
    m.SwapFlags();
    h[8] = m.A_;
    PutWord(h + 9, m.HL.w);
    PutWord(h + 11, m.DE.w);
    PutWord(h + 13, m.BC.w);
    PutWord(h + 15, m.IY.w);
    PutWord(h + 17, m.IX.w);
    h[19] = m.IFF2 ? 4 : 0;
    h[20] = static_cast<uint8_t>((m.rBase & 0x7F) | m.rBit7);
    h[21] = m.GetF();
    h[22] = m.A;
    PutWord(h + 23, m.SP.w);
    h[25] = static_cast<uint8_t>(m.IM);
    h[26] = static_cast<uint8_t>(m.borderColour & 7);
}

}  // namespace

bool CSpectrumMachine::LoadSna(IFile& file) {
    uint8_t h[kSnaHeaderSize] = {};
    ReadFully(file, h, kSnaHeaderSize);
    for (int bank : {5, 2, 0}) ReadFully(file, ramBank[bank], kBankSize);
    SetRegistersFromHeader(*this, h);
    // Return as RETN does.
    rBase += 2;
    IFF1 = IFF2;
    PC.w = ReadWord(SP.w);
    SP.w = (SP.w + 2) & 0xFFFF;
    return true;
}

bool LoadSna128(CSpectrumMachine& m, IFile& file) {
    if (m.is48K) {
        m.owner.ShowMessage(L"Try running on 128k ROM", L"Spectrum Emulator");
        m.ClearMemoryAndReset();
        return false;
    }
    uint8_t h[kSnaHeaderSize] = {};
    ReadFully(file, h, kSnaHeaderSize);
    ReadFully(file, m.ramBank[5], CSpectrumCore::kBankSize);
    ReadFully(file, m.ramBank[2], CSpectrumCore::kBankSize);
    // The third block is the bank paged at 0xC000; it is known only from the bytes after it.
    std::vector<uint8_t> third = ReadUpTo(file, CSpectrumCore::kBankSize);
    uint8_t tail[4] = {};  // PC, the last write to port 0x7FFD, the TR-DOS flag (ignored)
    ReadFully(file, tail, 4);
    const int paged = tail[2] & 7;
    std::copy(third.begin(), third.end(), m.ramBank[paged]);
    for (int bank = 0; bank < 8; ++bank)
        if (bank != 5 && bank != 2 && bank != paged) ReadFully(file, m.ramBank[bank], CSpectrumCore::kBankSize);

    SetRegistersFromHeader(m, h);
    m.IFF1 = m.IFF2;
    m.PC.w = Word(tail);
    m.pagingLocked = 0;  // the snapshot's own port value decides
    m.SetPaging(tail[2]);
    return true;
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
        const uint8_t tail[4] = {static_cast<uint8_t>(PC.w), static_cast<uint8_t>(PC.w >> 8), lastPagingValue, 0};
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
