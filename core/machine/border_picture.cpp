// The beam-timed border and the bordered picture.
#include "core/machine/border_picture.h"

#include <algorithm>
#include <cstring>

#include "core/machine/display_palette.h"
#include "core/machine/machine_owner.h"

namespace krovel {

namespace {
uint8_t BorderIndex(int colour) { return kSpectrumColour[0][colour & 7]; }
}  // namespace

BorderPicture::BorderPicture()
    : pixels(size_t(PictureCrop::kWidth) * PictureCrop::kHeight, BorderIndex(7)) {
    changes.reserve(1024);
    drawnUniform = 7;
}

void BorderPicture::Change(int32_t t, int colour) {
    colour &= 7;
    if (colour != Colour()) {
        changes.push_back({t, colour});
    }
}

void BorderPicture::SetColour(int colour) {
    changes.clear();
    startColour = colour & 7;
}

void BorderPicture::NextFrame() {
    startColour = Colour();
    changes.clear();
}

bool BorderPicture::Draw(const UlaTiming& timing) {
    if (changes.empty()) {
        if (drawnUniform == startColour) {
            return false;  // the common frame: nothing changed since the last picture
        }
        drawnUniform = startColour;
    } else {
        drawnUniform = -1;
    }
    size_t next = 0;
    int colour = startColour;
    constexpr int kScreenRight = PictureCrop::kLeft + PictureCrop::kScreenWidth;
    for (int y = 0; y < PictureCrop::kHeight; ++y) {
        if (y < PictureCrop::kTop || y >= PictureCrop::kTop + PictureCrop::kScreenHeight) {
            DrawSegment(timing, y, 0, PictureCrop::kWidth, next, colour);
        } else {
            DrawSegment(timing, y, 0, PictureCrop::kLeft, next, colour);
            DrawSegment(timing, y, kScreenRight, PictureCrop::kWidth, next, colour);
        }
    }
    return true;
}

void BorderPicture::DrawSegment(const UlaTiming& timing, int y, int x0, int x1, size_t& next, int& colour) {
    // The beam draws two pixels a T-state; pixel x of picture line y is drawn at this T-state.
    const int32_t lineStart = timing.displayStart + (y - PictureCrop::kTop) * timing.lineLength;
    auto tOf = [&](int x) { return lineStart + ((x - PictureCrop::kLeft) >> 1); };
    uint8_t* row = pixels.data() + size_t(y) * PictureCrop::kWidth;
    while (next < changes.size() && changes[next].t <= tOf(x0)) {
        colour = changes[next++].colour;
    }
    if (next == changes.size() || changes[next].t > tOf(x1 - 1)) {
        std::memset(row + x0, BorderIndex(colour), size_t(x1 - x0));
        return;
    }
    for (int x = x0; x < x1; ++x) {
        while (next < changes.size() && changes[next].t <= tOf(x)) {
            colour = changes[next++].colour;
        }
        row[x] = BorderIndex(colour);
    }
}

std::vector<uint8_t> BorderedPictureIndices(const BorderPicture& border, IDisplaySurface* surface) {
    std::vector<uint8_t> out;
    if (surface == nullptr || surface->Bits() == nullptr || surface->Width() < PictureCrop::kScreenWidth ||
        surface->Height() < PictureCrop::kScreenHeight) {
        return out;
    }
    out.assign(border.Indices(), border.Indices() + size_t(PictureCrop::kWidth) * PictureCrop::kHeight);
    const int xStep = surface->Width() >= 2 * PictureCrop::kScreenWidth ? 2 : 1;
    const int yStep = surface->Height() >= 2 * PictureCrop::kScreenHeight ? 2 : 1;
    for (int y = 0; y < PictureCrop::kScreenHeight; ++y) {
        const uint8_t* src = surface->Bits() + size_t(y * yStep) * size_t(surface->Stride());
        uint8_t* dst = out.data() + size_t(y + PictureCrop::kTop) * PictureCrop::kWidth + PictureCrop::kLeft;
        for (int x = 0; x < PictureCrop::kScreenWidth; ++x) {
            const int sx = x * xStep;
            dst[x] = (sx & 1) ? (src[sx / 2] & 0x0F) : (src[sx / 2] >> 4);
        }
    }
    return out;
}

}  // namespace krovel
