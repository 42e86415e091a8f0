// An owner for a machine without windows (tests, the headless runner): a memory display surface
// recreated for the stretch flags, settable modifier keys, messages and pause commands counted.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/machine/machine_owner.h"
#include "core/machine/memory_display_surface.h"

namespace krovel {

class PlainMachineOwner : public IMachineOwner {
public:
    // files null: the standard-library file system. wave null: no sound device.
    explicit PlainMachineOwner(IFileSystem* files = nullptr, IWaveDevice* wave = nullptr);

    uint32_t& KempstonBits() override { return kempstonBits; }
    IDisplaySurface* Display() override { return surface.get(); }
    void ShowMessage(const std::wstring& title, const std::wstring& text) override;
    KeySettings& Keys() override { return keys; }
    bool IsShiftDown() override { return shift; }
    bool IsControlDown() override { return control; }
    bool IsCapsDown() override { return caps; }
    bool IsAltDown() override { return alt; }
    void PostPauseCommand() override { ++pauseCommands; }
    IFileSystem& Files() override { return *files; }
    void AttachMachine(CSpectrumMachine* m) override { machine = m; }
    int StretchFlags() override { return stretchFlags; }
    void CreateDisplayWindows(int flags) override;
    void SetBitmapSize(int width, int height) override;
    IWaveDevice* WaveOutput() override { return wave; }

    MemoryDisplaySurface* Surface() { return surface.get(); }

    uint32_t kempstonBits = 0;
    KeySettings keys;
    bool shift = false, control = false, caps = false, alt = false;
    int stretchFlags = 0;
    bool borderedSurface = false;  // CreateDisplayWindows makes a surface carrying the border
    int pauseCommands = 0;
    int bitmapWidth = 0, bitmapHeight = 0;
    std::vector<std::pair<std::wstring, std::wstring>> messages;  // (title, text) shown
    CSpectrumMachine* machine = nullptr;

private:
    IFileSystem* files;
    IWaveDevice* wave;
    std::unique_ptr<MemoryDisplaySurface> surface;
};

}  // namespace krovel
