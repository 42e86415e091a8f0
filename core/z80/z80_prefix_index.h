// The DD and FD groups: one set of handlers working on indexReg, loaded from IX or IY by the prefix
// and written back afterwards; the undocumented IXH/IXL forms; the DDCB/FDCB group with the copy of
// the result into a register; and the rules for a prefix in front of a byte with no index form.
#pragma once

#include "core/z80/spectrum_core.h"
#include "core/z80/z80_alu.h"
#include "core/z80/z80_register_names.h"

// The handlers are laid out by hand as tables, one opcode to a line.
// clang-format off

namespace krovel {

#define XH indexReg.b.hi
#define XL indexReg.b.lo
// (IX+d): the displacement byte follows the opcode.
#define X_ADDR() ((indexReg.w + uint32_t(int32_t(int8_t(Fetch(pc))))) & 0xFFFF)

inline bool CSpectrumCore::ExecIndex(uint32_t& pc, int32_t& cyc, uint8_t& acc, bool useIY) {
    const uint8_t op = Fetch(pc);
    switch (op) {
    case 0x09: indexReg.w = Add16(indexReg.w, BC.w); cyc += 15; break;  // ADD IX,BC
    case 0x19: indexReg.w = Add16(indexReg.w, DE.w); cyc += 15; break;  // ADD IX,DE
    case 0x29: indexReg.w = Add16(indexReg.w, indexReg.w); cyc += 15; break;  // ADD IX,IX
    case 0x39: indexReg.w = Add16(indexReg.w, SP.w); cyc += 15; break;  // ADD IX,SP
    case 0x21: indexReg.w = Fetch16(pc); cyc += 14; break;  // LD IX,nn
    case 0x22: Wr16(Fetch16(pc), uint16_t(indexReg.w)); cyc += 20; break;  // LD (nn),IX
    case 0x2A: indexReg.w = Rd16(Fetch16(pc)); cyc += 20; break;  // LD IX,(nn)
    case 0x23: indexReg.w = (indexReg.w + 1) & 0xFFFF; cyc += 10; break;  // INC IX
    case 0x2B: indexReg.w = (indexReg.w - 1) & 0xFFFF; cyc += 10; break;  // DEC IX
    case 0x24: XH = Inc8(XH); cyc += 8; break;  // INC IXH
    case 0x2C: XL = Inc8(XL); cyc += 8; break;  // INC IXL
    case 0x25: XH = Dec8(XH); cyc += 8; break;  // DEC IXH
    case 0x2D: XL = Dec8(XL); cyc += 8; break;  // DEC IXL
    case 0x26: XH = Fetch(pc); cyc += 11; break;  // LD IXH,n
    case 0x2E: XL = Fetch(pc); cyc += 11; break;  // LD IXL,n
    case 0x34: {  // INC (IX+d)
        const uint32_t a = X_ADDR();
        Wr(a, Inc8(Rd(a)));
        cyc += 23;
        break;
    }
    case 0x35: {  // DEC (IX+d)
        const uint32_t a = X_ADDR();
        Wr(a, Dec8(Rd(a)));
        cyc += 23;
        break;
    }
    case 0x36: {  // LD (IX+d),n: the displacement comes before n
        const uint32_t a = X_ADDR();
        Wr(a, Fetch(pc));
        cyc += 19;
        break;
    }
    case 0x44: rB = XH; cyc += 8; break;  // LD B,IXH
    case 0x4C: rC = XH; cyc += 8; break;  // LD C,IXH
    case 0x54: rD = XH; cyc += 8; break;  // LD D,IXH
    case 0x5C: rE = XH; cyc += 8; break;  // LD E,IXH
    case 0x7C: acc = XH; cyc += 8; break;   // LD A,IXH
    case 0x45: rB = XL; cyc += 8; break;  // LD B,IXL
    case 0x4D: rC = XL; cyc += 8; break;  // LD C,IXL
    case 0x55: rD = XL; cyc += 8; break;  // LD D,IXL
    case 0x5D: rE = XL; cyc += 8; break;  // LD E,IXL
    case 0x7D: acc = XL; cyc += 8; break;   // LD A,IXL
    case 0x46: rB = Rd(X_ADDR()); cyc += 19; break;  // LD B,(IX+d)
    case 0x4E: rC = Rd(X_ADDR()); cyc += 19; break;  // LD C,(IX+d)
    case 0x56: rD = Rd(X_ADDR()); cyc += 19; break;  // LD D,(IX+d)
    case 0x5E: rE = Rd(X_ADDR()); cyc += 19; break;  // LD E,(IX+d)
    case 0x66: rH = Rd(X_ADDR()); cyc += 19; break;  // LD H,(IX+d)
    case 0x6E: rL = Rd(X_ADDR()); cyc += 19; break;  // LD L,(IX+d)
    case 0x7E: acc = Rd(X_ADDR()); cyc += 19; break;   // LD A,(IX+d)
    case 0x60: XH = rB; cyc += 8; break;  // LD IXH,B
    case 0x61: XH = rC; cyc += 8; break;  // LD IXH,C
    case 0x62: XH = rD; cyc += 8; break;  // LD IXH,D
    case 0x63: XH = rE; cyc += 8; break;  // LD IXH,E
    case 0x64: cyc += 8; break;           // LD IXH,IXH
    case 0x65: XH = XL; cyc += 8; break;  // LD IXH,IXL
    case 0x67: XH = acc; cyc += 8; break;   // LD IXH,A
    case 0x68: XL = rB; cyc += 8; break;  // LD IXL,B
    case 0x69: XL = rC; cyc += 8; break;  // LD IXL,C
    case 0x6A: XL = rD; cyc += 8; break;  // LD IXL,D
    case 0x6B: XL = rE; cyc += 8; break;  // LD IXL,E
    case 0x6C: XL = XH; cyc += 8; break;  // LD IXL,IXH
    case 0x6D: cyc += 8; break;           // LD IXL,IXL
    case 0x6F: XL = acc; cyc += 8; break;   // LD IXL,A
    case 0x70: Wr(X_ADDR(), rB); cyc += 19; break;  // LD (IX+d),B
    case 0x71: Wr(X_ADDR(), rC); cyc += 19; break;  // LD (IX+d),C
    case 0x72: Wr(X_ADDR(), rD); cyc += 19; break;  // LD (IX+d),D
    case 0x73: Wr(X_ADDR(), rE); cyc += 19; break;  // LD (IX+d),E
    case 0x74: Wr(X_ADDR(), rH); cyc += 19; break;  // LD (IX+d),H
    case 0x75: Wr(X_ADDR(), rL); cyc += 19; break;  // LD (IX+d),L
    case 0x77: Wr(X_ADDR(), acc); cyc += 19; break;   // LD (IX+d),A
    case 0x84: Add8(acc, XH); cyc += 8; break;  // ADD A,IXH
    case 0x85: Add8(acc, XL); cyc += 8; break;  // ADD A,IXL
    case 0x86: Add8(acc, Rd(X_ADDR())); cyc += 19; break;  // ADD A,(IX+d)
    case 0x8C: Adc8(acc, XH); cyc += 8; break;  // ADC A,IXH
    case 0x8D: Adc8(acc, XL); cyc += 8; break;  // ADC A,IXL
    case 0x8E: Adc8(acc, Rd(X_ADDR())); cyc += 19; break;  // ADC A,(IX+d)
    case 0x94: Sub8(acc, XH); cyc += 8; break;  // SUB IXH
    case 0x95: Sub8(acc, XL); cyc += 8; break;  // SUB IXL
    case 0x96: Sub8(acc, Rd(X_ADDR())); cyc += 19; break;  // SUB (IX+d)
    case 0x9C: Sbc8(acc, XH); cyc += 8; break;  // SBC A,IXH
    case 0x9D: Sbc8(acc, XL); cyc += 8; break;  // SBC A,IXL
    case 0x9E: Sbc8(acc, Rd(X_ADDR())); cyc += 19; break;  // SBC A,(IX+d)
    case 0xA4: And8(acc, XH); cyc += 8; break;  // AND IXH
    case 0xA5: And8(acc, XL); cyc += 8; break;  // AND IXL
    case 0xA6: And8(acc, Rd(X_ADDR())); cyc += 19; break;  // AND (IX+d)
    case 0xAC: Xor8(acc, XH); cyc += 8; break;  // XOR IXH
    case 0xAD: Xor8(acc, XL); cyc += 8; break;  // XOR IXL
    case 0xAE: Xor8(acc, Rd(X_ADDR())); cyc += 19; break;  // XOR (IX+d)
    case 0xB4: Or8(acc, XH); cyc += 8; break;  // OR IXH
    case 0xB5: Or8(acc, XL); cyc += 8; break;  // OR IXL
    case 0xB6: Or8(acc, Rd(X_ADDR())); cyc += 19; break;  // OR (IX+d)
    case 0xBC: Cp8(acc, XH); cyc += 8; break;  // CP IXH
    case 0xBD: Cp8(acc, XL); cyc += 8; break;  // CP IXL
    case 0xBE: Cp8(acc, Rd(X_ADDR())); cyc += 19; break;  // CP (IX+d)
    case 0xCB: ExecIndexCB(pc, cyc, acc); return true;  // DDCB group: indexReg is not changed
    case 0xE1: indexReg.w = Pop(); cyc += 14; break;  // POP IX
    case 0xE3: {  // EX (SP),IX
        const uint32_t sp = SP.w & 0xFFFF;
        const uint16_t v = Rd16(sp);
        Wr16(sp, uint16_t(indexReg.w));
        indexReg.w = v;
        cyc += 23;
        break;
    }
    case 0xE5: Push(uint16_t(indexReg.w)); cyc += 15; break;  // PUSH IX
    case 0xE9: pc = indexReg.w; cyc += 8; return true;  // JP (IX)
    case 0xF9: SP.w = indexReg.w; cyc += 10; return true;  // LD SP,IX
    case 0x00:
    case 0xFF:
        // The prefix is dropped: the byte runs as NOP or RST 38h, and the prefix costs nothing.
        --pc;
        return false;
    default:
        // No index form (another prefix, ED, HALT, ...): the prefix costs 4 T-states and the byte
        // runs unprefixed (or newly prefixed) straight after it.
        --pc;
        cyc += 4;
        return false;
    }
    if (useIY)
        IY = indexReg;
    else
        IX = indexReg;
    return true;
}

inline void CSpectrumCore::ExecIndexCB(uint32_t& pc, int32_t& cyc, uint8_t& acc) {
    const uint32_t a = X_ADDR();
    const uint8_t op = Fetch(pc);
    const uint8_t v = Rd(a);
    const int y = (op >> 3) & 7;
    uint8_t x;
    switch (op >> 6) {
    case 0: x = ShiftOp(y, v); break;  // RLC RRC RL RR SLA SRA SLL SRL (IX+d)
    case 1:                            // BIT y,(IX+d): every register field is the same
        Bit(y, v);
        cyc += 20;
        return;
    case 2: x = uint8_t(v & ~(1u << y)); break;  // RES y,(IX+d)
    default: x = uint8_t(v | (1u << y)); break;  // SET y,(IX+d)
    }
    Wr(a, x);
    // The undocumented copy of the result into the register the low three bits name.
    switch (op & 7) {
    case 0: rB = x; break;
    case 1: rC = x; break;
    case 2: rD = x; break;
    case 3: rE = x; break;
    case 4: rH = x; break;
    case 5: rL = x; break;
    case 7: acc = x; break;
    default: break;
    }
    cyc += 23;
}

#undef XH
#undef XL
#undef X_ADDR

}  // namespace krovel
// clang-format on
