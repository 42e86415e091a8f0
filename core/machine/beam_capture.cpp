// Copying the cells the beam has passed.
#include "core/machine/beam_capture.h"

#include <cstring>

namespace krovel {

void BeamCapture::CatchUp(const uint8_t* bank, uint8_t* const* lineTable, int cells, uint32_t frame) {
    if (cells > kCells) {
        cells = kCells;
    }
    if (frame != captureFrame) {
        captureFrame = frame;  // the buffers now fill with this frame
        captured = 0;
    }
    // A count at or below captured copies nothing, so cells already taken keep their earlier
    // bytes.
    while (captured < cells) {
        const int r = captured >> 5;
        const int x = captured & 31;
        // With captured 70 and cells 100, row 2 gives columns 6 to 31, then row 3 gives 0 to 3.
        const int end = (r + 1) * 32 < cells ? 32 : cells - r * 32;
        std::memcpy(pixels + captured, lineTable[r] + x, size_t(end - x));
        // Eight lines share an attribute row, yet each keeps its own copy, as a write may land
        // between their reads.
        std::memcpy(attributes + captured, bank + 6144 + (r >> 3) * 32 + x, size_t(end - x));
        captured = r * 32 + end;
    }
}

void BeamCapture::CatchUpTo(const UlaTiming& timing, const uint8_t* bank, uint8_t* const* lineTable, int32_t t,
                            uint32_t frame) {
    CatchUp(bank, lineTable, timing.CellsFetchedBy(t), frame);
}

}  // namespace krovel
