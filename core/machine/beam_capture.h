// The screen bytes as the beam read them, for frames in which the program wrote to screen memory
// the beam had already read: such a write shows only in the next frame. Until the first of those
// writes nothing is copied; from then on every cell the beam has passed is copied out of memory
// before the write lands, and the rest when the frame ends.
#pragma once

#include <cstdint>

#include "core/machine/ula_timing.h"

namespace krovel {

class BeamCapture {
public:
    static constexpr int kCells = 192 * 32;  // one per screen line and column

    // Before a write to offset (0..6911) of the shown bank at frame T-state t.
    void BeforeWrite(const UlaTiming& timing, const uint8_t* bank, uint8_t* const* lineTable, int offset,
                     int32_t t) {
        if (offset < 6144) {
            // A pixel byte is read by one line, at its fetch time.
            const int cell = LineOfOffset(offset) * 32 + (offset & 31);
            if (cell >= captured && timing.CellsFetchedBy(t) > cell) {
                CatchUp(bank, lineTable, timing.CellsFetchedBy(t));
            }
        } else if (offset < 6912) {
            // An attribute is read by eight lines, each one T-state after the line's pixel byte.
            const int a = offset - 6144;
            const int firstCell = (a >> 5) * 256 + (a & 31);
            const int lastCell = firstCell + 7 * 32;
            if (lastCell >= captured) {
                const int fetched = timing.CellsFetchedBy(t - 1);
                if (fetched > firstCell) {
                    CatchUp(bank, lineTable, fetched);
                }
            }
        }
    }
    // Copies the cells [captured, cells) from memory; starts this frame's capture.
    void CatchUp(const uint8_t* bank, uint8_t* const* lineTable, int cells);
    // Whether this frame has been captured so far (a write went behind the beam).
    bool Active() const { return captured > 0; }
    // The frame is over: the cells not yet read come from memory as it is now.
    void Complete(const uint8_t* bank, uint8_t* const* lineTable) {
        if (captured > 0) {
            CatchUp(bank, lineTable, kCells);
        }
    }
    // At the frame boundary: whether the frame that ended was captured, and a fresh capture.
    void NextFrame() {
        lastFrameCaptured = captured > 0;
        captured = 0;
    }
    // The buffers hold the picture of the current frame (completed) or of the last one.
    bool HasPicture() const { return captured == kCells || (captured == 0 && lastFrameCaptured); }
    // Forget everything (a new memory map).
    void Clear() { captured = 0; lastFrameCaptured = false; }

    const uint8_t* Pixels() const { return pixels; }  // 32 bytes a screen line, top line first
    const uint8_t* Attributes() const { return attributes; }  // the attribute each line read

private:
    static int LineOfOffset(int offset) {
        return ((offset & 0xE0) >> 2) + ((offset & 0x700) >> 8) + ((offset & 0x1800) >> 5);
    }

    int captured = 0;
    bool lastFrameCaptured = false;
    uint8_t pixels[kCells];
    uint8_t attributes[kCells];
};

}  // namespace krovel
