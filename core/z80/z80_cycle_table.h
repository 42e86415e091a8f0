// The machine cycles of every instruction form of the exact processor, as data: for each opcode of
// each group the sequence of its M-cycles (opcode fetches, memory and I/O cycles, and the internal
// cycles that put an address on the bus), compiled once from the table of forms in
// z80_cycle_table.cpp. The exact loop walks a form to place contention; without contention it only
// adds the form's totals.
#pragma once

#include <cstdint>

namespace krovel {

// One M-cycle (or part of one) of a form. Memory-bus tokens come first so that a test for
// "internal" is one comparison.
enum CycleToken : uint8_t {
    kCycEnd = 0,     // end of the form
    kCycFetch = 1,   // opcode fetch (M1), 4 T at PC
    kCycMem = 2,     // memory read or write, 3 T
    kCycIo = 3,      // I/O cycle, 4 T, contended by the four port cases
    kCycIr = 4,      // 1 T internal with IR on the address bus
    kCycLast = 5,    // 1 T internal with the previous address still on the bus
    kCycCond = 6,    // what follows runs only when the instruction repeats or its branch is taken
    kCycPlain = 0x80 // 0x80 | n: n T-states no contention applies to
};

enum CycleGroup : int {
    kGroupMain = 0,   // unprefixed
    kGroupCB = 1,
    kGroupED = 2,
    kGroupIndex = 3,  // DD/FD followed by the opcode (the prefix's fetch included)
    kGroupIndexCB = 4,
    kGroupSpecial = 5  // interrupt acceptance: 0 = IM 0/1, 2 = IM 2
};

struct CycleForm {
    uint8_t tokens[23];
    uint8_t total;  // T-states without contention, the conditional part left out
    uint8_t extra;  // T-states of the conditional part
    uint8_t ioAt;   // T-states from the start to the I/O cycle (0 if none)
    uint8_t pad[2];
};

// The compiled forms: [group][opcode] (built on first use).
using CycleFormTable = CycleForm[6][256];
const CycleFormTable& CycleForms();

// The source text of a form ("4 3 l5 | l5" and the like; see z80_cycle_table.cpp), for tests.
const char* CycleFormText(int group, int opcode);

}  // namespace krovel
