// The bordered surface: the screen area's place and the packing of the border into 4-bit pixels.
#include "core/machine/bordered_surface.h"

#include <cstddef>

namespace krovel {

namespace {
int UnitX(int stretchFlags) { return (stretchFlags & kStretchWider) ? 2 : 1; }
int UnitY(int stretchFlags) { return (stretchFlags & kStretchHigher) ? 2 : 1; }

// Pixels [x0, x1) of one picture row into a bitmap row: two pixels a byte, or one pixel a byte
// (both nibbles) when doubled across. x0 and x1 are even.
void PackRow(const uint8_t* indices, int x0, int x1, uint8_t* out, bool doubled) {
    if (doubled) {
        for (int x = x0; x < x1; ++x) {
            out[x] = uint8_t(indices[x] * 17);
        }
        return;
    }
    for (int x = x0; x < x1; x += 2) {
        out[x / 2] = uint8_t((indices[x] << 4) | indices[x + 1]);
    }
}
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
    const bool doubled = UnitX(stretchFlags) == 2;
    const int unitY = UnitY(stretchFlags);
    const size_t stride = size_t(bordered.Stride());
    constexpr int kScreenRight = PictureCrop::kLeft + PictureCrop::kScreenWidth;
    for (int y = 0; y < PictureCrop::kHeight; ++y) {
        const uint8_t* indices = picture.Indices() + size_t(y) * PictureCrop::kWidth;
        for (int k = 0; k < unitY; ++k) {
            uint8_t* out = bits + size_t(y * unitY + k) * stride;
            if (y < PictureCrop::kTop || y >= PictureCrop::kTop + PictureCrop::kScreenHeight) {
                PackRow(indices, 0, PictureCrop::kWidth, out, doubled);
            } else {
                PackRow(indices, 0, PictureCrop::kLeft, out, doubled);
                PackRow(indices, kScreenRight, PictureCrop::kWidth, out, doubled);
            }
        }
    }
}

}  // namespace krovel
