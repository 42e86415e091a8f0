// Replay of a ZRC recording: the header (model, snapshot to start from) and the values the
// recorded run read from the keyboard and joystick ports, answered read for read.
// Position 0..255 is a keyboard read by the port's high byte, 256 the joystick.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace krovel {

class IFileSystem;

class InputReplay {
public:
    static constexpr int kJoystickPosition = 256;

    // Reads path into the replay state; false (state discarded) on any failure.
    bool Load(IFileSystem& files, const std::wstring& path);
    // One replayed read at position; sets ended when the last entry has been used (the state is
    // then discarded).
    uint8_t Read(int position, bool& ended);
    // Clears everything; returns whether a replay was running.
    bool Discard();
    bool IsRunning() const { return buffer != nullptr; }

    // Header fields, valid after a successful Load.
    uint8_t modelFlag = 0;    // nonzero: 128K
    uint8_t hasSnapshot = 0;  // nonzero: the run starts from snapshotPath
    std::wstring snapshotPath;

    uint32_t ReadCounter() const { return readCounter; }
    size_t EntriesLeft() const { return (end - current) / 4; }

private:
    uint32_t EntryAt(size_t offset) const;

    std::unique_ptr<uint8_t[]> buffer;  // the file's entries; null when no replay runs
    size_t current = 0;                 // offset of the next entry
    size_t end = 0;                     // just past the last whole entry
    uint32_t readCounter = 0;           // replayed reads so far, times 256
    uint8_t lastValues[kJoystickPosition + 1] = {};
};

}  // namespace krovel
