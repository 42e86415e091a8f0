// A display bitmap in memory, and the conversion of a shown bitmap into RGB.
#include "core/machine/memory_display_surface.h"

#include "core/machine/display_palette.h"

namespace krovel {

MemoryDisplaySurface::MemoryDisplaySurface(int w, int h, bool carriesBorder)
    : width(w), height(h), bordered(carriesBorder), bits(size_t(w / 2) * size_t(h), uint8_t(kWhiteIndex * 17)) {}

void MemoryDisplaySurface::Show(int firstRow, int lastRow) {
    ++shows;
    lastShownFirst = firstRow;
    lastShownLast = lastRow;
}

uint8_t MemoryDisplaySurface::Pixel(int x, int y) const {
    const uint8_t b = bits[size_t(y) * size_t(width / 2) + size_t(x / 2)];
    return (x & 1) ? (b & 0x0F) : (b >> 4);
}

std::vector<uint8_t> ScreenPictureRgb(IDisplaySurface* surface) {
    std::vector<uint8_t> rgb;
    if (surface == nullptr || surface->Bits() == nullptr || surface->Width() < 256 || surface->Height() < 192) {
        return rgb;
    }
    const int xStep = surface->Width() >= 512 ? 2 : 1;
    const int yStep = surface->Height() >= 384 ? 2 : 1;
    const uint8_t* bits = surface->Bits();
    rgb.reserve(256 * 192 * 3);
    for (int y = 0; y < 192; ++y) {
        const uint8_t* row = bits + size_t(y * yStep) * size_t(surface->Stride());
        for (int x = 0; x < 256; ++x) {
            const int sx = x * xStep;
            const uint8_t b = row[sx / 2];
            const Rgb c = kPaletteRgb[(sx & 1) ? (b & 0x0F) : (b >> 4)];
            rgb.push_back(c.red);
            rgb.push_back(c.green);
            rgb.push_back(c.blue);
        }
    }
    return rgb;
}

}  // namespace krovel
