// The beam-timed border and the bordered picture.
#include "core/machine/border_picture.h"

#include <cstring>

#include "core/machine/display_palette.h"
#include "core/machine/machine_owner.h"

namespace krovel {

namespace {
uint8_t BorderIndex(int colour) { return kSpectrumColour[0][colour & 7]; }
}  // namespace

BorderPicture::BorderPicture() : pixels(size_t(PictureCrop::kWidth) * PictureCrop::kHeight, BorderIndex(7)) {
    changes.reserve(1024);
    runs.reserve(2048);
    drawnUniform = -1;
    Draw(UlaTimingFor(true));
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
    runs.clear();
    pixelsStale = true;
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
    // The beam draws two pixels a T-state: pixel x of picture line y at lineStart + (x - kLeft) / 2
    // (rounded down), so a change at t shows from pixel kLeft + 2 (t - lineStart) on, an even one.
    const int32_t lineStart = timing.displayStart + (y - PictureCrop::kTop) * timing.lineLength;
    int x = x0;
    while (x < x1) {
        const int32_t t = lineStart + ((x - PictureCrop::kLeft) >> 1);
        while (next < changes.size() && changes[next].t <= t) {
            colour = changes[next++].colour;
        }
        int end = x1;
        if (next < changes.size()) {
            const int32_t from = PictureCrop::kLeft + 2 * (changes[next].t - lineStart);
            if (from < end) {
                end = int(from);
            }
        }
        runs.push_back(Run{uint16_t(y), uint16_t(x), uint16_t(end), BorderIndex(colour)});
        x = end;
    }
}

void BorderPicture::FillPixels() const {
    if (!pixelsStale) {
        return;
    }
    pixelsStale = false;
    for (const Run& run : runs) {
        std::memset(pixels.data() + size_t(run.y) * PictureCrop::kWidth + run.x0, run.index, size_t(run.x1 - run.x0));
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
