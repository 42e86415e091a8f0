// Incremental conversion of Spectrum screen memory into the 4-bit display bitmap: only rows whose
// pixel or attribute bytes changed since they were last drawn are converted, one table lookup per
// screen byte (colours, BRIGHT and FLASH applied), optionally stretched to 512 wide / 384 high.
#pragma once

#include <cstdint>
#include <memory>

#include "core/machine/display_palette.h"

namespace krovel {

class IDisplaySurface;

class ScreenRenderer {
public:
    static constexpr int kRows = 192;
    static constexpr int kPixelBytes = 6144;
    static constexpr int kScreenBytes = 6912;

    ScreenRenderer();  // caches cleared, lookup built for the normal size

    // Rebuilds pixelLookup for the stretch flags, with colours taken through colours.
    void BuildLookup(int stretchFlags, const ColourTable& colours = ColourTable::Identity());
    void MarkAllRowsDirty();
    // Toggles the flash phase and marks the character rows holding a FLASH attribute of bank.
    void FlashTick(const uint8_t* bank);
    // Draws the changed rows of bank (rows at lineTable) into surface; returns the rows drawn.
    // Nothing is compared or drawn without a surface of the size the stretch flags need.
    int Render(const uint8_t* bank, uint8_t* const* lineTable, IDisplaySurface* surface);
    // Draws the screen from the bytes each line read (32 pixel bytes and the 32 attributes that line
    // saw, line after line), as a beam-timed capture holds them: only lines whose bytes differ from
    // those they were last drawn from, and lines marked to be drawn. Returns the rows drawn.
    int RenderLines(const uint8_t* pixels, const uint8_t* attributes, IDisplaySurface* surface);

    int StretchFlags() const { return stretch; }
    int BitmapWidth() const;
    int BitmapHeight() const;
    // The packed output of pixel byte p with attribute a: half 0 = first 4 bytes, half 1 = next 4.
    uint32_t Lookup(int half, int p, int a) const { return pixelLookup[half * 65536 + p * 256 + a]; }

    int32_t flashPhase = 0;
    uint8_t rowClean[kRows];            // 1 = drawn and unchanged
    uint8_t rowOfOffset[kPixelBytes];   // screen row of each pixel-byte offset
    uint8_t shownScreen[kScreenBytes];  // pixel bytes and attributes as last drawn

private:
    bool SurfaceFits(IDisplaySurface* surface) const;
    struct RowOutput;
    RowOutput OutputFor(IDisplaySurface* surface) const;
    // Which of the two ways drew the bitmap last: the caches of the other one do not describe it.
    enum class Source { Memory, Lines };
    void UseSource(Source source);

    std::unique_ptr<uint32_t[]> pixelLookup;  // 2 x 256 x 256, [pixel byte][attribute]
    std::unique_ptr<uint8_t[]> lineSource;    // per row: the 32 pixel bytes and 32 attributes drawn
    Source lastSource = Source::Memory;
    int stretch = 0;
};

}  // namespace krovel
