// The CB group: rotates, shifts, BIT, RES and SET on the registers and (HL), one case per opcode.
// Inlined into the frame loop (run_frame.cpp); T-states include the prefix.
#pragma once

#include "core/z80/spectrum_core.h"
#include "core/z80/z80_alu.h"
#include "core/z80/z80_register_names.h"

// The handlers are laid out by hand as tables, one opcode to a line.
// clang-format off

namespace krovel {

namespace cb {
template <int b>
inline uint8_t Res(uint32_t v) { return uint8_t(v & ~(1u << b)); }
template <int b>
inline uint8_t Set(uint32_t v) { return uint8_t(v | (1u << b)); }
}  // namespace cb

// An operation that rewrites its operand: 8 T-states on a register, 15 on (HL).
#define CB_ROW(base, fn)                                          \
    case base + 0: rB = fn(rB); cyc += 8; break;                  \
    case base + 1: rC = fn(rC); cyc += 8; break;                  \
    case base + 2: rD = fn(rD); cyc += 8; break;                  \
    case base + 3: rE = fn(rE); cyc += 8; break;                  \
    case base + 4: rH = fn(rH); cyc += 8; break;                  \
    case base + 5: rL = fn(rL); cyc += 8; break;                  \
    case base + 6: {                                              \
        const uint32_t a = HL.w & 0xFFFF;                        \
        Wr(a, fn(Rd(a)));                                         \
        cyc += 15;                                                \
        break;                                                    \
    }                                                             \
    case base + 7: acc = fn(acc); cyc += 8; break;

// BIT b: 8 T-states on a register, 12 on (HL).
#define CB_BIT_ROW(base, b)                                   \
    case base + 0: Bit(b, rB); cyc += 8; break;               \
    case base + 1: Bit(b, rC); cyc += 8; break;               \
    case base + 2: Bit(b, rD); cyc += 8; break;               \
    case base + 3: Bit(b, rE); cyc += 8; break;               \
    case base + 4: Bit(b, rH); cyc += 8; break;               \
    case base + 5: Bit(b, rL); cyc += 8; break;               \
    case base + 6: Bit(b, Rd(HL.w)); cyc += 12; break; \
    case base + 7: Bit(b, acc); cyc += 8; break;

inline void CSpectrumCore::ExecCB(uint32_t& pc, int32_t& cyc, uint8_t& acc) {
    const uint8_t op = Fetch(pc);
    switch (op) {
    CB_ROW(0x00, Rlc)          // RLC r
    CB_ROW(0x08, Rrc)          // RRC r
    CB_ROW(0x10, Rl)           // RL r
    CB_ROW(0x18, Rr)           // RR r
    CB_ROW(0x20, Sla)          // SLA r
    CB_ROW(0x28, Sra)          // SRA r
    CB_ROW(0x30, Sll)          // SLL r (bit 0 becomes 1)
    CB_ROW(0x38, Srl)          // SRL r
    CB_BIT_ROW(0x40, 0)        // BIT 0,r
    CB_BIT_ROW(0x48, 1)        // BIT 1,r
    CB_BIT_ROW(0x50, 2)        // BIT 2,r
    CB_BIT_ROW(0x58, 3)        // BIT 3,r
    CB_BIT_ROW(0x60, 4)        // BIT 4,r
    CB_BIT_ROW(0x68, 5)        // BIT 5,r
    CB_BIT_ROW(0x70, 6)        // BIT 6,r
    CB_BIT_ROW(0x78, 7)        // BIT 7,r
    CB_ROW(0x80, cb::Res<0>)   // RES 0,r
    CB_ROW(0x88, cb::Res<1>)   // RES 1,r
    CB_ROW(0x90, cb::Res<2>)   // RES 2,r
    CB_ROW(0x98, cb::Res<3>)   // RES 3,r
    CB_ROW(0xA0, cb::Res<4>)   // RES 4,r
    CB_ROW(0xA8, cb::Res<5>)   // RES 5,r
    CB_ROW(0xB0, cb::Res<6>)   // RES 6,r
    CB_ROW(0xB8, cb::Res<7>)   // RES 7,r
    CB_ROW(0xC0, cb::Set<0>)   // SET 0,r
    CB_ROW(0xC8, cb::Set<1>)   // SET 1,r
    CB_ROW(0xD0, cb::Set<2>)   // SET 2,r
    CB_ROW(0xD8, cb::Set<3>)   // SET 3,r
    CB_ROW(0xE0, cb::Set<4>)   // SET 4,r
    CB_ROW(0xE8, cb::Set<5>)   // SET 5,r
    CB_ROW(0xF0, cb::Set<6>)   // SET 6,r
    CB_ROW(0xF8, cb::Set<7>)   // SET 7,r
    }
}

#undef CB_ROW
#undef CB_BIT_ROW

}  // namespace krovel
// clang-format on
