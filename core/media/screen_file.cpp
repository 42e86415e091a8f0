// Loading an SCR screen dump into the shown screen bank.
#include "core/media/screen_file.h"

#include "core/machine/spectrum_machine.h"
#include "core/media/file_reading.h"

namespace krovel {

bool LoadScreenFile(CSpectrumMachine& machine, const std::wstring& path) {
    std::unique_ptr<IFile> file = machine.owner.Files().Open(path, FileMode::Read);
    if (!file) {
        machine.owner.ShowMessage(L"Could not load file", path);
        return false;
    }
    ReadFully(*file, machine.screenBank, kScreenFileSize);
    file->Close();
    return true;
}

}  // namespace krovel
