// The 16 colours of the display bitmap, the Spectrum colour of each attribute value in it, and the
// ColourTable that finds those colours in a bitmap's own colour table.
#pragma once

#include <cstdint>

namespace krovel {

struct Rgb {
    uint8_t red, green, blue;
};

constexpr int kPaletteSize = 16;

// The bitmap's colour table, in the order the display builds its palette.
constexpr Rgb kPaletteRgb[kPaletteSize] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {128, 128, 128}, {192, 192, 192}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

constexpr uint8_t kWhiteIndex = 15;

// Palette colour of Spectrum colour c (0 black .. 7 white), [0] normal, [1] BRIGHT.
constexpr uint8_t kSpectrumColour[2][8] = {
    {0, 4, 1, 5, 2, 6, 3, 8},
    {0, 12, 9, 13, 10, 14, 11, 15},
};

// For each palette colour, its index in a bitmap colour table.
struct ColourTable {
    uint8_t index[kPaletteSize];

    // The standard table (the bitmap uses kPaletteRgb itself): every colour is its own index.
    static ColourTable Identity();
    // Each colour's exact match in table, else its nearest entry (the first one on ties).
    static ColourTable Match(const Rgb* table, int count);
};

}  // namespace krovel
