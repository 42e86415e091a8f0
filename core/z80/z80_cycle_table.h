// The machine cycles of every instruction form of the exact processor, as data: for each opcode of
// each group the sequence of its M-cycles (opcode fetches, memory and I/O cycles, and the internal
// cycles that put an address on the bus), compiled once from the table of forms in
// z80_cycle_table.cpp. The exact loop walks a form to place contention; without contention it only
// adds the form's totals.
#pragma once

#include <cstdint>

namespace krovel {

// A form as the exact loop walks it: its bus cycles (opcode fetches, memory and I/O cycles) in
// order, each preceded by its gap, the run of 1-T internal cycles before it; the gap after the last
// bus cycle ends the form. All internal cycles of a gap leave one address on the bus: IR, or the
// address of the bus cycle before. A gap byte holds the count and that address's kind; a gap of
// neither kind is T-states no contention applies to.
constexpr uint8_t kGapCount = 0x1F;
constexpr uint8_t kGapIr = 0x20;
constexpr uint8_t kGapLast = 0x40;
constexpr int kFormGaps = 8;      // bus cycles of the longest form, and the gap after them
constexpr int kLongestForm = 23;  // T-states of the longest form without contention, repeat included

enum CycleGroup : int {
    kGroupMain = 0,  // unprefixed
    kGroupCB = 1,
    kGroupED = 2,
    kGroupIndex = 3,  // DD/FD followed by the opcode (the prefix's fetch included)
    kGroupIndexCB = 4,
    kGroupSpecial = 5  // interrupt acceptance: 0 = IM 0/1, 2 = IM 2
};

struct CycleForm {
    uint8_t gap[kFormGaps];         // gap[k]: before bus cycle k (0 = the first opcode fetch)
    uint8_t gapUntaken[kFormGaps];  // the same, up to where the conditional part begins
    uint8_t busAt[kFormGaps];       // T-states from the start to bus cycle k, without contention
    uint8_t total;                  // T-states without contention, the conditional part left out
    uint8_t extra;                  // T-states of the conditional part
    uint8_t ioAt;                   // T-states from the start to the I/O cycle (0 if none)
    uint8_t busCycles;
    uint8_t pad[4];  // a power of two: a form is found with a shift
};
static_assert(sizeof(CycleForm) == 32);

// The compiled forms: [group][opcode] (built on first use).
using CycleFormTable = CycleForm[6][256];
const CycleFormTable& CycleForms();

// The source text of a form ("4 3 l5 | l5" and the like; see z80_cycle_table.cpp), for tests.
const char* CycleFormText(int group, int opcode);

}  // namespace krovel
