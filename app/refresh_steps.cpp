// Faster and Slower as a table of ranges: (lowest value of the range, after Slower, after Faster).
#include "app/refresh_steps.h"

namespace krovel::app {
namespace {

struct Step {
    int from;    // the row covers from..next row's from - 1
    int slower;  // -1: v - 1
    int faster;  // -1: v + 1
};

constexpr Step kSteps[] = {
    {2, -1, -1}, {9, -1, 12}, {12, 9, 16}, {16, 12, 25}, {25, 16, 50}, {50, 25, 50},
};

const Step* RowOf(int v)
{
    const Step* row = nullptr;
    for (const Step& s : kSteps) {
        if (v >= s.from) {
            row = &s;
        }
    }
    return row;
}

}  // namespace

int FasterStep(int v)
{
    const Step* row = RowOf(v);
    if (!row || row->faster < 0) {
        return v + 1;
    }
    return row->faster;
}

int SlowerStep(int v)
{
    const Step* row = RowOf(v);
    if (!row) {
        return 1;
    }
    return row->slower < 0 ? v - 1 : row->slower;
}

}  // namespace krovel::app
