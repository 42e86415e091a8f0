// Arithmetic, logic, rotate and bit operations of the instruction set. Each stores the raw flag
// sources (FlagSet) and leaves F to be composed when it is read; bits 5 and 3 are never touched.
// Included only by the instruction loop (run_frame.cpp) and the traps. The 8-bit operations work
// on the accumulator passed in: the loop's working copy of A, or A itself in the traps.
#pragma once

#include "core/z80/spectrum_core.h"

namespace krovel {

// PC advances by fetches without reduction; a value that reached 0x20000 goes back by 0x10000.
inline uint32_t NormalizePc(uint32_t pc) { return pc < 0x20000 ? pc : ((pc & 0xFFFF) | 0x10000); }

// JR and DJNZ: the target relative to PC, wrapped into 0..0x1FFFF (a negative target by adding
// 0x10000).
inline uint32_t JumpRelative(uint32_t pc, int8_t d) {
    const uint32_t t = pc + uint32_t(int32_t(d));
    if (pc < 0x20000 && t < 0x20000) return t;  // the usual case; a negative t wraps to a huge value
    int32_t u = int32_t(NormalizePc(pc)) + d;
    if (u < 0) u += 0x10000;
    return NormalizePc(uint32_t(u));
}

inline void CSpectrumCore::Add8(uint8_t& acc, uint32_t n) {
    const uint32_t a = acc;
    const uint32_t r = a + n;
    flags.sign = flags.zero = int32_t(r & 0xFF);
    flags.halfCarry = int32_t((a & 0x0F) + (n & 0x0F));
    // Overflow: the result's sign differs from both operands' (needs no complement).
    flags.parity = int32_t((((a ^ r) & (n ^ r)) >> 7) & 1);
    flags.subtract = 0;
    flags.carry = int32_t(r & 0x100);
    acc = uint8_t(r);
}

inline void CSpectrumCore::Adc8(uint8_t& acc, uint32_t n) {
    const uint32_t a = acc;
    const uint32_t cy = flags.carry != 0;
    const uint32_t r = a + n + cy;
    flags.sign = flags.zero = int32_t(r & 0xFF);
    flags.halfCarry = int32_t((a & 0x0F) + (n & 0x0F) + cy);
    flags.parity = int32_t((((a ^ r) & (n ^ r)) >> 7) & 1);
    flags.subtract = 0;
    flags.carry = int32_t(r & 0x100);
    acc = uint8_t(r);
}

inline void CSpectrumCore::Cp8(uint8_t& acc, uint32_t n) {
    const int32_t a = acc;
    const int32_t r = a - int32_t(n);
    flags.sign = flags.zero = r & 0xFF;
    flags.halfCarry = (a & 0x0F) - int32_t(n & 0x0F);
    flags.parity = (((a ^ int32_t(n)) & (a ^ r)) >> 7) & 1;
    flags.subtract = 1;
    flags.carry = r & 0x100;
}

inline void CSpectrumCore::Sub8(uint8_t& acc, uint32_t n) {
    Cp8(acc, n);
    acc = uint8_t(acc - n);
}

inline void CSpectrumCore::Sbc8(uint8_t& acc, uint32_t n) {
    const int32_t a = acc;
    const int32_t cy = flags.carry != 0;
    const int32_t r = a - int32_t(n) - cy;
    flags.sign = flags.zero = r & 0xFF;
    flags.halfCarry = (a & 0x0F) - int32_t(n & 0x0F) - cy;
    flags.parity = (((a ^ int32_t(n)) & (a ^ r)) >> 7) & 1;
    flags.subtract = 1;
    flags.carry = r & 0x100;
    acc = uint8_t(r);
}

inline void CSpectrumCore::And8(uint8_t& acc, uint32_t n) {
    acc &= uint8_t(n);
    flags.sign = flags.zero = acc;
    flags.halfCarry = 0x10;
    flags.parity = parityTable[acc];
    flags.subtract = 0;
    flags.carry = 0;
}

inline void CSpectrumCore::Xor8(uint8_t& acc, uint32_t n) {
    acc ^= uint8_t(n);
    flags.sign = flags.zero = acc;
    flags.halfCarry = 0;
    flags.parity = parityTable[acc];
    flags.subtract = 0;
    flags.carry = 0;
}

inline void CSpectrumCore::Or8(uint8_t& acc, uint32_t n) {
    acc |= uint8_t(n);
    flags.sign = flags.zero = acc;
    flags.halfCarry = 0;
    flags.parity = parityTable[acc];
    flags.subtract = 0;
    flags.carry = 0;
}

inline uint8_t CSpectrumCore::Inc8(uint32_t v) {
    const uint8_t r = uint8_t(v + 1);
    flags.sign = flags.zero = r;
    flags.halfCarry = int32_t((v & 0x0F) + 1);
    flags.parity = v == 0x7F;
    flags.subtract = 0;
    return r;
}

inline uint8_t CSpectrumCore::Dec8(uint32_t v) {
    const uint8_t r = uint8_t(v - 1);
    flags.sign = flags.zero = r;
    flags.halfCarry = int32_t(v & 0x0F) - 1;
    flags.parity = v == 0x80;
    flags.subtract = 1;
    return r;
}

// ADD HL,rr and ADD IX,rr: H from bit 11, carry from bit 15; S, Z and P/V keep their sources.
inline uint32_t CSpectrumCore::Add16(uint32_t a, uint32_t b) {
    const uint32_t r = a + b;
    flags.halfCarry = int32_t(((a & 0xFFF) + (b & 0xFFF)) >> 8);
    flags.subtract = 0;
    flags.carry = int32_t(r & 0x10000);
    return r & 0xFFFF;
}

inline void CSpectrumCore::Adc16(uint32_t n) {
    const int32_t hl = int32_t(HL.w);
    const int32_t cy = flags.carry != 0;
    const int32_t r = hl + int32_t(n) + cy;
    flags.sign = r >> 8;
    flags.zero = r & 0xFFFF;
    flags.halfCarry = ((hl & 0xFFF) + int32_t(n & 0xFFF) + cy) >> 8;
    flags.parity = (((hl ^ ~int32_t(n)) & (hl ^ r)) >> 15) & 1;
    flags.subtract = 0;
    flags.carry = r & 0x10000;
    HL.w = uint32_t(r) & 0xFFFF;
}

inline void CSpectrumCore::Sbc16(uint32_t n) {
    const int32_t hl = int32_t(HL.w);
    const int32_t cy = flags.carry != 0;
    const int32_t r = hl - int32_t(n) - cy;
    flags.sign = r >> 8;
    flags.zero = r & 0xFFFF;
    flags.halfCarry = ((hl & 0xFFF) - int32_t(n & 0xFFF) - cy) >> 8;
    flags.parity = (((hl ^ int32_t(n)) & (hl ^ r)) >> 15) & 1;
    flags.subtract = 1;
    flags.carry = r & 0x10000;
    HL.w = uint32_t(r) & 0xFFFF;
}

// Rotates and shifts of the CB group: S, Z, P/V from the result, H = N = 0, carry the bit out.
#define KROVEL_SHIFT_FLAGS(x, out)   \
    flags.sign = flags.zero = (x);   \
    flags.halfCarry = 0;             \
    flags.parity = parityTable[(x)]; \
    flags.subtract = 0;              \
    flags.carry = int32_t(out)

inline uint8_t CSpectrumCore::Rlc(uint32_t v) {
    const uint8_t x = uint8_t((v << 1) | (v >> 7));
    KROVEL_SHIFT_FLAGS(x, v & 0x80);
    return x;
}

inline uint8_t CSpectrumCore::Rrc(uint32_t v) {
    const uint8_t x = uint8_t((v >> 1) | (v << 7));
    KROVEL_SHIFT_FLAGS(x, v & 0x01);
    return x;
}

inline uint8_t CSpectrumCore::Rl(uint32_t v) {
    const uint8_t x = uint8_t((v << 1) | (flags.carry != 0));
    KROVEL_SHIFT_FLAGS(x, v & 0x80);
    return x;
}

inline uint8_t CSpectrumCore::Rr(uint32_t v) {
    const uint8_t x = uint8_t((v >> 1) | ((flags.carry != 0) << 7));
    KROVEL_SHIFT_FLAGS(x, v & 0x01);
    return x;
}

inline uint8_t CSpectrumCore::Sla(uint32_t v) {
    const uint8_t x = uint8_t(v << 1);
    KROVEL_SHIFT_FLAGS(x, v & 0x80);
    return x;
}

inline uint8_t CSpectrumCore::Sra(uint32_t v) {
    const uint8_t x = uint8_t((v >> 1) | (v & 0x80));
    KROVEL_SHIFT_FLAGS(x, v & 0x01);
    return x;
}

inline uint8_t CSpectrumCore::Sll(uint32_t v) {
    const uint8_t x = uint8_t((v << 1) | 1);
    KROVEL_SHIFT_FLAGS(x, v & 0x80);
    return x;
}

inline uint8_t CSpectrumCore::Srl(uint32_t v) {
    const uint8_t x = uint8_t(v >> 1);
    KROVEL_SHIFT_FLAGS(x, v & 0x01);
    return x;
}

#undef KROVEL_SHIFT_FLAGS

inline uint8_t CSpectrumCore::ShiftOp(int op, uint32_t v) {
    switch (op & 7) {
    case 0: return Rlc(v);
    case 1: return Rrc(v);
    case 2: return Rl(v);
    case 3: return Rr(v);
    case 4: return Sla(v);
    case 5: return Sra(v);
    case 6: return Sll(v);
    default: return Srl(v);
    }
}

// BIT b: Z and P/V set when the bit is clear, S only for a set bit 7, H set, N clear, carry kept.
inline void CSpectrumCore::Bit(int bit, uint32_t v) {
    const int32_t t = int32_t(v & (1u << bit));
    flags.sign = flags.zero = t;
    flags.halfCarry = 0x10;
    flags.parity = t == 0;
    flags.subtract = 0;
}

inline void CSpectrumCore::Daa(uint8_t& acc) {
    const uint32_t a = acc;
    uint32_t correction = 0;
    if ((flags.halfCarry & 0x10) || (a & 0x0F) >= 10) correction = 0x06;
    if (flags.carry || a >= 0xA0 || (a >= 0x90 && (a & 0x0F) >= 10)) correction |= 0x60;
    const int32_t newCarry = a >= 0x9A ? 1 : (flags.carry != 0);
    if (flags.subtract)
        Sub8(acc, correction);
    else
        Add8(acc, correction);
    flags.carry = newCarry;
    flags.parity = parityTable[acc];
}

inline void CSpectrumCore::SetInFlags(uint8_t v) {
    flags.sign = flags.zero = v;
    flags.halfCarry = 0;
    flags.parity = parityTable[v];
    flags.subtract = 0;
}

// The port output rule shared by every output instruction. cycStart is the counter as it was
// when the writing instruction began.
inline void CSpectrumCore::OutPort(uint16_t port, uint8_t value, uint32_t pc, int32_t cycStart, uint8_t acc) {
    // The machine sees a consistent record while it handles the write.
    PC.w = pc;
    cycleCounter = cycStart;
    A = acc;
    if (soundEnabled && (port & 1) == 0) BeeperEdge(frameLength + cycStart, value & 0x10);
    if (port == 0x7FFD) SetPaging(value);
    WritePort(port, value, frameLength + cycStart);
}

inline uint8_t CSpectrumCore::InPort(uint16_t port, uint32_t pc, int32_t cyc, uint8_t acc) {
    PC.w = pc;
    cycleCounter = cyc;
    A = acc;
    return ReadPort(port);
}

}  // namespace krovel
