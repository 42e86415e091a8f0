// Incremental rendering of the Spectrum screen into the 4-bit display bitmap.
#include "core/machine/screen_renderer.h"

#include <cstring>

#include "core/machine/machine_owner.h"

namespace krovel {

namespace {
constexpr int kAttributeBytes = 768;
constexpr int kCharacterRows = 24;

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Four bitmap bytes, in memory order, as one word.
inline uint32_t PackBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    const uint8_t bytes[4] = {b0, b1, b2, b3};
    return Load32(bytes);
}

// Whether two 32-byte rows are equal: a fixed-size equality test the compiler turns into a few
// wide compares.
inline bool SameRow(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, 32) == 0; }
}  // namespace

ScreenRenderer::ScreenRenderer() : pixelLookup(new uint32_t[2 * 65536]), lineSource(new uint8_t[kRows * 64]) {
    for (int i = 0; i < kPixelBytes; ++i) {
        rowOfOffset[i] = uint8_t(((i & 0xE0) >> 2) + ((i & 0x700) >> 8) + ((i & 0x1800) >> 5));
    }
    std::memset(shownScreen, 0, sizeof shownScreen);
    MarkAllRowsDirty();
    BuildLookup(0);
}

int ScreenRenderer::BitmapWidth() const { return (stretch & kStretchWider) ? 512 : 256; }
int ScreenRenderer::BitmapHeight() const { return (stretch & kStretchHigher) ? 384 : 192; }

void ScreenRenderer::BuildLookup(int stretchFlags, const ColourTable& colours) {
    stretch = stretchFlags & (kStretchWider | kStretchHigher);
    const bool wider = (stretch & kStretchWider) != 0;
    uint32_t* first = pixelLookup.get();
    uint32_t* second = first + 65536;
    for (int p = 0; p < 256; ++p) {
        for (int a = 0; a < 256; ++a) {
            const int bright = (a & 0x40) ? 1 : 0;
            uint8_t ink = colours.index[kSpectrumColour[bright][a & 7]];
            uint8_t paper = colours.index[kSpectrumColour[bright][(a >> 3) & 7]];
            if (a & 0x80) {  // FLASH: drawn inverted in phase 0; phase 1 clears the bit
                const uint8_t t = ink;
                ink = paper;
                paper = t;
            }
            uint8_t px[8];
            for (int i = 0; i < 8; ++i) {
                px[i] = (p & (0x80 >> i)) ? ink : paper;
            }
            const int at = p * 256 + a;
            if (wider) {
                first[at] = PackBytes(px[0] * 17, px[1] * 17, px[2] * 17, px[3] * 17);
                second[at] = PackBytes(px[4] * 17, px[5] * 17, px[6] * 17, px[7] * 17);
            } else {
                first[at] = PackBytes(px[0] * 16 + px[1], px[2] * 16 + px[3], px[4] * 16 + px[5], px[6] * 16 + px[7]);
                second[at] = 0;
            }
        }
    }
}

// The bitmap rows of one render, top to bottom: Draw converts the 32 cells of a row (and copies
// the row below when "Higher"); inlined into both render loops.
struct ScreenRenderer::RowOutput {
    uint8_t* out;
    int stride, rowStep, rowBytes;
    bool wider, higher;
    const uint32_t* first;
    const uint32_t* second;

    void Next() { out += rowStep; }
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    void
    Draw(const uint8_t* pixels, const uint8_t* a) const {
        if (wider) {
            for (int x = 0; x < 32; ++x) {
                const int at = pixels[x] * 256 + a[x];
                Store32(out + 8 * x, first[at]);
                Store32(out + 8 * x + 4, second[at]);
            }
        } else {
            for (int x = 0; x < 32; ++x) {
                Store32(out + 4 * x, first[pixels[x] * 256 + a[x]]);
            }
        }
        if (higher) {
            std::memcpy(out + stride, out, size_t(rowBytes));
        }
    }
};

ScreenRenderer::RowOutput ScreenRenderer::OutputFor(IDisplaySurface* surface) const {
    const bool higher = (stretch & kStretchHigher) != 0;
    const int stride = surface->Stride();
    return RowOutput{surface->Bits(),
                     stride,
                     higher ? 2 * stride : stride,
                     BitmapWidth() / 2,
                     (stretch & kStretchWider) != 0,
                     higher,
                     pixelLookup.get(),
                     pixelLookup.get() + 65536};
}

void ScreenRenderer::MarkAllRowsDirty() { std::memset(rowClean, 0, sizeof rowClean); }

bool ScreenRenderer::SurfaceFits(IDisplaySurface* surface) const {
    return surface != nullptr && surface->Bits() != nullptr && surface->Width() >= BitmapWidth() &&
           surface->Height() >= BitmapHeight() && surface->Stride() >= BitmapWidth() / 2;
}

void ScreenRenderer::UseSource(Source source) {
    if (source != lastSource) {
        lastSource = source;
        MarkAllRowsDirty();
    }
}

int ScreenRenderer::RenderLines(const uint8_t* pixels, const uint8_t* attributes, IDisplaySurface* surface) {
    if (!SurfaceFits(surface)) {
        return 0;
    }
    UseSource(Source::Lines);
    RowOutput rows = OutputFor(surface);
    int drawn = 0;
    for (int r = 0; r < kRows; ++r, rows.Next()) {
        const uint8_t* p = pixels + r * 32;
        const uint8_t* a = attributes + r * 32;
        uint8_t* drawnFrom = lineSource.get() + r * 64;
        if (rowClean[r] && SameRow(p, drawnFrom) && SameRow(a, drawnFrom + 32)) {
            continue;
        }
        std::memcpy(drawnFrom, p, 32);
        std::memcpy(drawnFrom + 32, a, 32);
        // In flash phase 1 FLASH cells are drawn as if the bit were clear.
        uint8_t unflashed[32];
        if (flashPhase == 1) {
            for (int x = 0; x < 32; ++x) {
                unflashed[x] = a[x] & 0x7F;
            }
            a = unflashed;
        }
        rows.Draw(p, a);
        ++drawn;
    }
    std::memset(rowClean, 1, sizeof rowClean);
    return drawn;
}

void ScreenRenderer::FlashTick(const uint8_t* bank) {
    flashPhase = 1 - flashPhase;
    const uint8_t* attrs = bank + kPixelBytes;
    for (int c = 0; c < kCharacterRows; ++c) {
        for (int x = 0; x < 32; ++x) {
            if (attrs[c * 32 + x] & 0x80) {
                std::memset(rowClean + c * 8, 0, 8);
                break;
            }
        }
    }
}

int ScreenRenderer::Render(const uint8_t* bank, uint8_t* const* lineTable, IDisplaySurface* surface) {
    if (!SurfaceFits(surface)) {
        return 0;
    }
    UseSource(Source::Memory);

    // The common frame: nothing to draw and nothing changed.
    if (std::memchr(rowClean, 0, sizeof rowClean) == nullptr && std::memcmp(bank, shownScreen, kScreenBytes) == 0) {
        return 0;
    }

    // Attribute changes, four bytes at a time: a changed attribute row redraws its 8 screen rows.
    const uint8_t* attrs = bank + kPixelBytes;
    uint8_t* shownAttrs = shownScreen + kPixelBytes;
    bool attrsChanged = false;
    for (int c = 0; c < kCharacterRows; ++c) {
        if (!SameRow(attrs + c * 32, shownAttrs + c * 32)) {
            std::memset(rowClean + c * 8, 0, 8);
            attrsChanged = true;
        }
    }
    if (attrsChanged) {
        std::memcpy(shownAttrs, attrs, kAttributeBytes);
    }

    // Pixel changes of the rows still clean, in memory order.
    for (int i = 0; i < kPixelBytes; i += 32) {
        const int r = rowOfOffset[i];
        if (rowClean[r] && !SameRow(bank + i, shownScreen + i)) {
            rowClean[r] = 0;
        }
    }

    // In flash phase 1 FLASH cells are drawn as if the bit were clear.
    const uint8_t* attrSource = shownAttrs;
    uint8_t unflashed[kAttributeBytes];
    if (flashPhase == 1) {
        for (int i = 0; i < kAttributeBytes; ++i) {
            unflashed[i] = shownAttrs[i] & 0x7F;
        }
        attrSource = unflashed;
    }

    RowOutput rows = OutputFor(surface);
    int drawn = 0;
    for (int r = 0; r < kRows; ++r, rows.Next()) {
        if (rowClean[r]) {
            continue;
        }
        uint8_t* pixels = shownScreen + (lineTable[r] - bank);
        std::memcpy(pixels, lineTable[r], 32);
        rows.Draw(pixels, attrSource + (r >> 3) * 32);
        ++drawn;
    }
    std::memset(rowClean, 1, sizeof rowClean);
    return drawn;
}

}  // namespace krovel
