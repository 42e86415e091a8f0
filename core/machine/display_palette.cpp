// The ColourTable: where each of the display's 16 colours sits in a bitmap's colour table.
#include "core/machine/display_palette.h"

namespace krovel {

ColourTable ColourTable::Identity() {
    ColourTable t{};
    for (int i = 0; i < kPaletteSize; ++i) {
        t.index[i] = uint8_t(i);
    }
    return t;
}

// An exact match is the nearest entry at distance 0, so "exact, else nearest" is one search:
// the nearest entry, the first one on ties.
ColourTable ColourTable::Match(const Rgb* table, int count) {
    ColourTable t{};
    for (int c = 0; c < kPaletteSize; ++c) {
        const Rgb want = kPaletteRgb[c];
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < count; ++i) {
            const long dr = long(table[i].red) - want.red;
            const long dg = long(table[i].green) - want.green;
            const long db = long(table[i].blue) - want.blue;
            const long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        t.index[c] = uint8_t(best);
    }
    return t;
}

}  // namespace krovel
