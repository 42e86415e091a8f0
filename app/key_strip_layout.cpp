// Key strip geometry as tables: the large keys by their x ranges, the small keys 24 pixels apart.
#include "app/key_strip_layout.h"

#include <initializer_list>

namespace krovel::app {
namespace {

struct LargeKeyDef {
    int left, right;
    const wchar_t* label;
    int code;
};

constexpr LargeKeyDef kLargeKeys[kLargeKeyCount] = {
    {2, 39, L"SPC", VK_SPACE},
    {40, 119, L"<-", VK_LEFT},
    {120, 199, L"->", VK_RIGHT},
    {200, 238, L"ENT", VK_RETURN},
};

bool Contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

StripKey LargeKey(int index, int panelShift)
{
    const LargeKeyDef& k = kLargeKeys[index];
    return {{k.left, 0, k.right, 53 - panelShift}, k.code};
}

const wchar_t* LargeKeyLabel(int index)
{
    return kLargeKeys[index].label;
}

StripKey SmallKey(int k, int panelShift, const uint16_t* speedKeys)
{
    RECT r{24 * k, 54 - panelShift, 24 * k + 23, 71 - panelShift};
    if (k == 0) {
        r.left = 2;
    }
    if (k == 9) {
        r.right = 238;
    }
    return {r, speedKeys[k]};
}

StripKey KeyAt(int x, int y, int panelShift, const uint16_t* speedKeys)
{
    if (y >= 54 - panelShift) {
        int k = x / 24;
        if (k >= 9) {
            k = 9;
        }
        if (k < 0) {
            k = 0;  // a captured stylus can report points left of the strip
        }
        return SmallKey(k, panelShift, speedKeys);
    }
    // Right arrow, left arrow and enter are tried in that order; anything else is space.
    for (int index : {2, 1, 3}) {
        StripKey key = LargeKey(index, panelShift);
        if (Contains(key.rect, x, y)) {
            return key;
        }
    }
    return LargeKey(0, panelShift);
}

}  // namespace krovel::app
