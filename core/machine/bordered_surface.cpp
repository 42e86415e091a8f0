// The bordered surface: the screen area's place and the packing of the border into 4-bit pixels.
#include "core/machine/bordered_surface.h"

#include <cstddef>
#include <cstring>

namespace krovel {

namespace {
int UnitX(int stretchFlags) { return (stretchFlags & kStretchWider) ? 2 : 1; }
int UnitY(int stretchFlags) { return (stretchFlags & kStretchHigher) ? 2 : 1; }

}  // namespace

int BorderedWidth(int stretchFlags) { return PictureCrop::kWidth * UnitX(stretchFlags); }
int BorderedHeight(int stretchFlags) { return PictureCrop::kHeight * UnitY(stretchFlags); }

ScreenAreaOf::ScreenAreaOf(IDisplaySurface* bordered, int stretchFlags)
    : outer(bordered),
      width(PictureCrop::kScreenWidth * UnitX(stretchFlags)),
      height(PictureCrop::kScreenHeight * UnitY(stretchFlags)),
      top(PictureCrop::kTop * UnitY(stretchFlags)) {
    if (bordered != nullptr && bordered->Bits() != nullptr && bordered->Width() == BorderedWidth(stretchFlags) &&
        bordered->Height() == BorderedHeight(stretchFlags)) {
        // The left border is 48 pixels (96 doubled): a whole number of bytes.
        stride = bordered->Stride();
        bits = bordered->Bits() + size_t(top) * size_t(stride) + size_t(PictureCrop::kLeft * UnitX(stretchFlags) / 2);
    }
}

void CopyBorder(const BorderPicture& picture, IDisplaySurface& bordered, int stretchFlags) {
    uint8_t* bits = bordered.Bits();
    if (bits == nullptr || bordered.Width() != BorderedWidth(stretchFlags) ||
        bordered.Height() != BorderedHeight(stretchFlags)) {
        return;
    }
    // Runs start and end at even pixels: each is a fill of whole bytes, two pixels a byte (one
    // doubled pixel a byte with "Wider").
    const int unitX = UnitX(stretchFlags);
    const int unitY = UnitY(stretchFlags);
    const size_t stride = size_t(bordered.Stride());
    for (const BorderPicture::Run& run : picture.Runs()) {
        const size_t from = size_t(run.x0 * unitX / 2);
        const size_t length = size_t((run.x1 - run.x0) * unitX / 2);
        const uint8_t both = uint8_t(run.index * 17);
        for (int k = 0; k < unitY; ++k) {
            std::memset(bits + size_t(run.y * unitY + k) * stride + from, both, length);
        }
    }
}

}  // namespace krovel
