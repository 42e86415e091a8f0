// Opening a snapshot file: SNA or Z80, told apart by the file's size, as the formats carry no
// signature. 49179 bytes is a 48K SNA, 131103 or 147487 bytes a 128K SNA, every other size Z80.
#include <cstring>

#include "core/machine/spectrum_machine.h"
#include "core/media/sna_snapshot.h"

namespace krovel {

bool CSpectrumMachine::LoadSnapshot(const std::wstring& path) {
    std::unique_ptr<IFile> file = owner.Files().Open(path, FileMode::Read);
    if (!file) {
        owner.ShowMessage(L"Could not load file", L"Spectrum Emulator");
        ClearMemoryAndReset();
        return false;
    }
    // No bank keeps what the program before had, whatever the file holds.
    std::memset(ramBank[0], 0, 8 * kBankSize);
    const int64_t size = file->Length();
    bool loaded;
    if (size == kSna48KSize)
        loaded = LoadSna(*file);
    else if (IsSna128KSize(size))
        loaded = LoadSna128(*this, *file);
    else
        loaded = LoadZ80(*file, size < 0 ? 0 : size);
    file->Close();
    MarkAllRowsDirty();
    ReleaseAllKeys();
    return loaded;
}

}  // namespace krovel
