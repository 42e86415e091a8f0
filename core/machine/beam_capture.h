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

    // Before a write to offset (0..6911) of the shown bank at T-state t of frame number frame.
    void BeforeWrite(const UlaTiming& timing, const uint8_t* bank, uint8_t* const* lineTable, int offset, int32_t t,
                     uint32_t frame) {
        const int done = CapturedIn(frame);
        if (offset < 6144) {
            // A pixel byte is read by one line, at its fetch time: nothing to do before it, nor
            // when the cell is copied already.
            const int r = LineOfOffset(offset);
            const int x = offset & 31;
            if (r * 32 + x >= done && t >= timing.FetchTime(r, x)) {
                CatchUpTo(timing, bank, lineTable, t, frame);
            }
        } else if (offset < 6912) {
            // An attribute is read by eight lines, each one T-state after the line's pixel byte.
            const int a = offset - 6144;
            const int r = (a >> 5) * 8;
            const int x = a & 31;
            if ((r + 7) * 32 + x >= done && t - 1 >= timing.FetchTime(r, x)) {
                CatchUpTo(timing, bank, lineTable, t - 1, frame);
            }
        }
    }
    // Copies the cells not yet copied, up to cells, from memory into frame's capture.
    void CatchUp(const uint8_t* bank, uint8_t* const* lineTable, int cells, uint32_t frame);
    // The same up to the cells fetched by T-state t; out of line, so that the checks above stay
    // a few instructions.
    void CatchUpTo(const UlaTiming& timing, const uint8_t* bank, uint8_t* const* lineTable, int32_t t, uint32_t frame);
    // Whether frame has been captured (a write went behind the beam in it).
    bool HasPicture(uint32_t frame) const { return CapturedIn(frame) > 0; }
    // Frame is over: the cells the beam read after the last write come from memory as it is now.
    void Complete(const uint8_t* bank, uint8_t* const* lineTable, uint32_t frame) {
        if (HasPicture(frame)) {
            CatchUp(bank, lineTable, kCells, frame);
        }
    }
    // Forget the capture (a new memory map).
    void Clear() { captured = 0; }

    const uint8_t* Pixels() const { return pixels; }          // 32 bytes a screen line, top line first
    const uint8_t* Attributes() const { return attributes; }  // the attribute each line read

private:
    int CapturedIn(uint32_t frame) const { return frame == captureFrame ? captured : 0; }
    static int LineOfOffset(int offset) {
        return ((offset & 0xE0) >> 2) + ((offset & 0x700) >> 8) + ((offset & 0x1800) >> 5);
    }

    uint32_t captureFrame = 0;  // the frame the buffers belong to
    int captured = 0;           // cells of it copied
    uint8_t pixels[kCells];
    uint8_t attributes[kCells];
};

}  // namespace krovel
