// The windowless machine owner.
#include "core/machine/plain_machine_owner.h"

#include "core/machine/bordered_surface.h"
#include "core/machine/std_file_system.h"

namespace krovel {

PlainMachineOwner::PlainMachineOwner(IFileSystem* fileSystem, IWaveDevice* waveDevice)
    : files(fileSystem ? fileSystem : &StdFileSystem::Instance()),
      wave(waveDevice),
      surface(std::make_unique<MemoryDisplaySurface>(256, 192)) {}

void PlainMachineOwner::ShowMessage(const std::wstring& title, const std::wstring& text) {
    messages.emplace_back(title, text);
}

void PlainMachineOwner::CreateDisplayWindows(int flags) {
    if (borderedSurface) {
        surface = std::make_unique<MemoryDisplaySurface>(BorderedWidth(flags), BorderedHeight(flags), true);
        return;
    }
    surface = std::make_unique<MemoryDisplaySurface>((flags & kStretchWider) ? 512 : 256,
                                                     (flags & kStretchHigher) ? 384 : 192);
}

void PlainMachineOwner::SetBitmapSize(int width, int height) {
    bitmapWidth = width;
    bitmapHeight = height;
}

}  // namespace krovel
