// The ED group: port I/O through (C), 16-bit ADC/SBC and loads, NEG, RETN/RETI, IM, the I and R
// moves, RRD/RLD, the block instructions (LDIR/LDDR complete in one step) and the trap opcode ED FF.
// Inlined into the frame loop; undefined second bytes are 8-T-state no-operations.
#pragma once

#include "core/z80/spectrum_core.h"
#include "core/z80/z80_alu.h"
#include "core/z80/z80_register_names.h"

// The handlers are laid out by hand as tables, one opcode to a line.
// clang-format off

namespace krovel {

#define ED_IN(opc, dst)                                        \
    case opc: {                                                \
        const uint8_t v = InPort(uint16_t(BC.w), pc, cyc, acc);     \
        dst = v;                                               \
        SetInFlags(v);                                         \
        cyc += 12;                                             \
        break;                                                 \
    }
#define ED_OUT(opc, src)                                       \
    case opc: OutPort(uint16_t(BC.w), src, pc, cyc, acc); cyc += 12; break;

inline void CSpectrumCore::ExecED(uint32_t& pc, int32_t& cyc, uint8_t& acc) {
    const uint8_t op = Fetch(pc);
    switch (op) {
    ED_IN(0x40, rB)    // IN B,(C)
    ED_IN(0x48, rC)    // IN C,(C)
    ED_IN(0x50, rD)    // IN D,(C)
    ED_IN(0x58, rE)    // IN E,(C)
    ED_IN(0x60, rH)    // IN H,(C)
    ED_IN(0x68, rL)    // IN L,(C)
    case 0x70: SetInFlags(InPort(uint16_t(BC.w), pc, cyc, acc)); cyc += 12; break;  // IN (C): flags only
    ED_IN(0x78, acc)     // IN A,(C)
    ED_OUT(0x41, rB)   // OUT (C),B
    ED_OUT(0x49, rC)   // OUT (C),C
    ED_OUT(0x51, rD)   // OUT (C),D
    ED_OUT(0x59, rE)   // OUT (C),E
    ED_OUT(0x61, rH)   // OUT (C),H
    ED_OUT(0x69, rL)   // OUT (C),L
    ED_OUT(0x71, 0)    // OUT (C),0
    ED_OUT(0x79, acc)    // OUT (C),A
    case 0x42: Sbc16(BC.w); cyc += 15; break;  // SBC HL,BC
    case 0x52: Sbc16(DE.w); cyc += 15; break;  // SBC HL,DE
    case 0x62: Sbc16(HL.w); cyc += 15; break;  // SBC HL,HL
    case 0x72: Sbc16(SP.w); cyc += 15; break;  // SBC HL,SP
    case 0x4A: Adc16(BC.w); cyc += 15; break;  // ADC HL,BC
    case 0x5A: Adc16(DE.w); cyc += 15; break;  // ADC HL,DE
    case 0x6A: Adc16(HL.w); cyc += 15; break;  // ADC HL,HL
    case 0x7A: Adc16(SP.w); cyc += 15; break;  // ADC HL,SP
    case 0x43: Wr16(Fetch16(pc), uint16_t(BC.w)); cyc += 20; break;  // LD (nn),BC
    case 0x53: Wr16(Fetch16(pc), uint16_t(DE.w)); cyc += 20; break;  // LD (nn),DE
    case 0x63: Wr16(Fetch16(pc), uint16_t(HL.w)); cyc += 20; break;  // LD (nn),HL
    case 0x73: Wr16(Fetch16(pc), uint16_t(SP.w)); cyc += 20; break;  // LD (nn),SP
    case 0x4B: BC.w = Rd16(Fetch16(pc)); cyc += 20; break;  // LD BC,(nn)
    case 0x5B: DE.w = Rd16(Fetch16(pc)); cyc += 20; break;  // LD DE,(nn)
    case 0x6B: HL.w = Rd16(Fetch16(pc)); cyc += 20; break;  // LD HL,(nn)
    case 0x7B: SP.w = Rd16(Fetch16(pc)); cyc += 20; break;  // LD SP,(nn)
    case 0x44: case 0x4C: case 0x54: case 0x5C:
    case 0x64: case 0x6C: case 0x74: case 0x7C: {  // NEG
        const uint8_t n = acc;
        acc = 0;
        Sub8(acc, n);
        cyc += 8;
        break;
    }
    case 0x45: case 0x55: case 0x65: case 0x75:  // RETN
        IFF1 = IFF2;
        pc = Pop();
        cyc += 14;
        break;
    case 0x4D: case 0x5D: case 0x6D: case 0x7D:  // RETI
        pc = Pop();
        cyc += 14;
        break;
    case 0x46: case 0x4E: case 0x66: case 0x6E: IM = 0; cyc += 8; break;  // IM 0
    case 0x56: case 0x76: IM = 1; cyc += 8; break;  // IM 1
    case 0x5E: case 0x7E: IM = 2; cyc += 8; break;  // IM 2
    case 0x47: I = acc; cyc += 9; break;  // LD I,A
    case 0x4F:  // LD R,A
        rBase = acc;
        rBit7 = acc & 0x80;
        cyc += 9;
        break;
    case 0x57:  // LD A,I: the one instruction here that sets bits 5 and 3
        acc = uint8_t(I);
        flags.sign = flags.zero = flags.undoc = acc;
        flags.halfCarry = flags.subtract = 0;
        flags.parity = IFF2;
        cyc += 9;
        break;
    case 0x5F:  // LD A,R: R steps once every 4 T-states of the frame position
        acc = uint8_t(((rBase + (cyc >> 2)) & 0x7F) | rBit7);
        flags.sign = flags.zero = acc;
        flags.halfCarry = flags.subtract = 0;
        flags.parity = IFF2;
        cyc += 9;
        break;
    case 0x67: {  // RRD
        const uint32_t a = HL.w & 0xFFFF;
        const uint8_t m = Rd(a);
        Wr(a, uint8_t((m >> 4) | (acc << 4)));
        acc = uint8_t((acc & 0xF0) | (m & 0x0F));
        SetInFlags(acc);
        cyc += 18;
        break;
    }
    case 0x6F: {  // RLD
        const uint32_t a = HL.w & 0xFFFF;
        const uint8_t m = Rd(a);
        Wr(a, uint8_t((m << 4) | (acc & 0x0F)));
        acc = uint8_t((acc & 0xF0) | (m >> 4));
        SetInFlags(acc);
        cyc += 18;
        break;
    }

    case 0xA0: case 0xA8: {  // LDI, LDD
        const uint32_t step = op == 0xA0 ? 1 : 0xFFFF;
        Wr(DE.w, Rd(HL.w));
        HL.w = (HL.w + step) & 0xFFFF;
        DE.w = (DE.w + step) & 0xFFFF;
        BC.w = (BC.w - 1) & 0xFFFF;
        flags.halfCarry = flags.subtract = 0;
        flags.parity = int32_t(BC.w);
        cyc += 16;
        break;
    }
    case 0xB0: case 0xB8: {  // LDIR, LDDR: the whole transfer in one step
        const uint32_t step = op == 0xB0 ? 1 : 0xFFFF;
        const uint32_t bc = BC.w & 0xFFFF;
        const uint32_t n = bc ? bc : 0x10000;
        uint32_t hl = HL.w, de = DE.w;
        // One byte at a time, so that overlapping copies replicate bytes as on the Z80.
        for (uint32_t i = 0; i < n; ++i) {
            Wr(uint16_t(de), Rd(uint16_t(hl)));
            hl = (hl + step) & 0xFFFF;
            de = (de + step) & 0xFFFF;
        }
        HL.w = hl;
        DE.w = de;
        BC.w = 0;
        flags.halfCarry = flags.subtract = flags.parity = 0;
        cyc += int32_t(21 * n - 5);
        break;
    }
    case 0xA1: case 0xA9: case 0xB1: case 0xB9: {  // CPI, CPD, CPIR, CPDR
        const uint32_t step = (op & 0x08) ? 0xFFFF : 1;
        const int32_t carry = flags.carry;
        Cp8(acc, Rd(HL.w));
        HL.w = (HL.w + step) & 0xFFFF;
        BC.w = (BC.w - 1) & 0xFFFF;
        flags.carry = carry;
        flags.parity = int32_t(BC.w);
        if ((op & 0x10) && BC.w != 0 && flags.zero != 0) {
            pc -= 2;  // no match yet: run again
            cyc += 21;
        } else {
            cyc += 16;
        }
        break;
    }
    case 0xA2: case 0xAA: case 0xB2: case 0xBA: {  // INI, IND, INIR, INDR
        const uint32_t step = (op & 0x08) ? 0xFFFF : 1;
        const uint8_t v = InPort(uint16_t(BC.w), pc, cyc, acc);
        Wr(HL.w, v);
        --rB;
        HL.w = (HL.w + step) & 0xFFFF;
        flags.subtract = 1;
        if (op & 0x10) {
            flags.zero = 0;
            if (rB != 0) {
                pc -= 2;
                cyc += 21;
            } else {
                cyc += 16;
            }
        } else {
            flags.zero = rB;
            cyc += 16;
        }
        break;
    }
    case 0xA3: case 0xAB: case 0xB3: case 0xBB: {  // OUTI, OUTD, OTIR, OTDR
        const uint32_t step = (op & 0x08) ? 0xFFFF : 1;
        --rB;
        OutPort(uint16_t(BC.w), Rd(HL.w), pc, cyc, acc);
        HL.w = (HL.w + step) & 0xFFFF;
        flags.subtract = 1;
        if (op & 0x10) {
            flags.zero = 0;
            if (rB != 0) {
                pc -= 2;
                cyc += 21;
            } else {
                cyc += 16;
            }
        } else {
            flags.zero = rB;
            cyc += 16;
        }
        break;
    }

    case 0xFF: {  // trap opcode: acts only where a ROM routine was replaced, by PC after the FF
        pc = NormalizePc(pc);
        if (pc == 0x056C || pc == 0x03B7 || pc == 0x0290 || pc == 0x04C4) {
            PC.w = pc;
            cycleCounter = cyc;
            A = acc;
            if (pc == 0x056C)
                TapeLoadTrap();
            else if (pc == 0x03B7)
                ToneTrap();
            else if (pc == 0x04C4)
                TapeSaveTrap();
            else
                KeyboardScanTrap();
            pc = PC.w;
            cyc = cycleCounter;
            acc = A;
        } else if (cyc != zeroTimeAt_) {
            zeroTimeAt_ = cyc;
            zeroTimeRun_ = 1;
        } else if (++zeroTimeRun_ > 0x10000 && cyc < 0) {
            // Memory holding nothing but these opcodes would loop without time passing; once the
            // whole address space has been swept, idle to the end of the frame as HALT does.
            cyc = 0;
        }
        break;
    }

    default: cyc += 8; break;  // no operation
    }
}

#undef ED_IN
#undef ED_OUT

}  // namespace krovel
// clang-format on
