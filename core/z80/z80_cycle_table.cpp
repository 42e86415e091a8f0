// The table of instruction forms and their machine cycles (the Zilog manual's M-cycles, with each
// internal cycle attributed to the address it leaves on the bus), and its compilation into the
// per-opcode forms of the exact loop.
//
// Notation of a form: "4" opcode fetch (M1), "3" memory read or write, "o" I/O cycle, "i" a 1-T
// internal cycle with IR on the bus, "lN" N 1-T internal cycles at the previous address (the
// "(HL) x N" of the published tables), "pN" N T-states no contention applies to, "|" the start of
// the part that runs only when the instruction repeats or its branch is taken.
#include "core/z80/z80_cycle_table.h"

#include <cstdlib>
#include <cstring>

namespace krovel {

namespace {

struct FormRule {
    int group;
    uint8_t mask, value;  // the rule covers opcodes with (op & mask) == value; the first match wins
    const char* cycles;
};

constexpr FormRule kRules[] = {
    // Unprefixed.
    {kGroupMain, 0xFF, 0x10, "4 i 3 | l5"},       // DJNZ e
    {kGroupMain, 0xFF, 0x18, "4 3 l5"},           // JR e
    {kGroupMain, 0xE7, 0x20, "4 3 | l5"},         // JR cc,e
    {kGroupMain, 0xCF, 0x01, "4 3 3"},            // LD rr,nn
    {kGroupMain, 0xCF, 0x09, "4 i7"},             // ADD HL,rr
    {kGroupMain, 0xF7, 0x22, "4 3 3 3 3"},        // LD (nn),HL / LD HL,(nn)
    {kGroupMain, 0xF7, 0x32, "4 3 3 3"},          // LD (nn),A / LD A,(nn)
    {kGroupMain, 0xE7, 0x02, "4 3"},              // LD (BC),A / LD (DE),A / LD A,(BC) / LD A,(DE)
    {kGroupMain, 0xC7, 0x03, "4 i2"},             // INC rr / DEC rr
    {kGroupMain, 0xFE, 0x34, "4 3 l1 3"},         // INC (HL) / DEC (HL)
    {kGroupMain, 0xFF, 0x36, "4 3 3"},            // LD (HL),n
    {kGroupMain, 0xC7, 0x06, "4 3"},              // LD r,n
    {kGroupMain, 0xFF, 0x76, "4"},                // HALT
    {kGroupMain, 0xF8, 0x70, "4 3"},              // LD (HL),r
    {kGroupMain, 0xC7, 0x46, "4 3"},              // LD r,(HL)
    {kGroupMain, 0xC7, 0x86, "4 3"},              // ALU A,(HL)
    {kGroupMain, 0xC7, 0xC0, "4 i | 3 3"},        // RET cc
    {kGroupMain, 0xCF, 0xC1, "4 3 3"},            // POP rr
    {kGroupMain, 0xFF, 0xC9, "4 3 3"},            // RET
    {kGroupMain, 0xFF, 0xF9, "4 i2"},             // LD SP,HL
    {kGroupMain, 0xC7, 0xC2, "4 3 3"},            // JP cc,nn
    {kGroupMain, 0xFF, 0xC3, "4 3 3"},            // JP nn
    {kGroupMain, 0xF7, 0xD3, "4 3 o"},            // OUT (n),A / IN A,(n)
    {kGroupMain, 0xFF, 0xE3, "4 3 3 l1 3 3 l2"},  // EX (SP),HL
    {kGroupMain, 0xC7, 0xC4, "4 3 3 | l1 3 3"},   // CALL cc,nn
    {kGroupMain, 0xCF, 0xC5, "4 i 3 3"},          // PUSH rr
    {kGroupMain, 0xFF, 0xCD, "4 3 3 l1 3 3"},     // CALL nn
    {kGroupMain, 0xC7, 0xC6, "4 3"},              // ALU A,n
    {kGroupMain, 0xC7, 0xC7, "4 i 3 3"},          // RST p
    {kGroupMain, 0x00, 0x00, "4"},                // everything else: the fetch alone

    // CB.
    {kGroupCB, 0xC7, 0x46, "4 4 3 l1"},    // BIT b,(HL)
    {kGroupCB, 0x07, 0x06, "4 4 3 l1 3"},  // rotate, shift, RES, SET on (HL)
    {kGroupCB, 0x00, 0x00, "4 4"},

    // ED.
    {kGroupED, 0xC6, 0x40, "4 4 o"},            // IN r,(C) / OUT (C),r
    {kGroupED, 0xC7, 0x42, "4 4 i7"},           // SBC HL,rr / ADC HL,rr
    {kGroupED, 0xC7, 0x43, "4 4 3 3 3 3"},      // LD (nn),rr / LD rr,(nn)
    {kGroupED, 0xC7, 0x45, "4 4 3 3"},          // RETN / RETI
    {kGroupED, 0xE7, 0x47, "4 4 i"},            // LD I,A / LD R,A / LD A,I / LD A,R
    {kGroupED, 0xF7, 0x67, "4 4 3 l4 3"},       // RRD / RLD
    {kGroupED, 0xE7, 0xA0, "4 4 3 3 l2 | l5"},  // LDI LDD LDIR LDDR
    {kGroupED, 0xE7, 0xA1, "4 4 3 l5 | l5"},    // CPI CPD CPIR CPDR
    {kGroupED, 0xE7, 0xA2, "4 4 i o 3 | l5"},   // INI IND INIR INDR
    {kGroupED, 0xE7, 0xA3, "4 4 i 3 o | l5"},   // OUTI OUTD OTIR OTDR
    {kGroupED, 0x00, 0x00, "4 4"},              // NEG, IM, the no-operations, the trap opcode

    // DD/FD followed by the opcode; opcodes with no index form take the prefix's fetch before
    // their unprefixed form (filled in by the compiler below).
    {kGroupIndex, 0xCF, 0x09, "4 4 i7"},             // ADD IX,rr
    {kGroupIndex, 0xFF, 0x21, "4 4 3 3"},            // LD IX,nn
    {kGroupIndex, 0xF7, 0x22, "4 4 3 3 3 3"},        // LD (nn),IX / LD IX,(nn)
    {kGroupIndex, 0xF7, 0x23, "4 4 i2"},             // INC IX / DEC IX
    {kGroupIndex, 0xF7, 0x26, "4 4 3"},              // LD IXH,n / LD IXL,n
    {kGroupIndex, 0xFE, 0x34, "4 4 3 l5 3 l1 3"},    // INC (IX+d) / DEC (IX+d)
    {kGroupIndex, 0xFF, 0x36, "4 4 3 3 l2 3"},       // LD (IX+d),n
    {kGroupIndex, 0xFF, 0x76, "4 4"},                // HALT
    {kGroupIndex, 0xC7, 0x46, "4 4 3 l5 3"},         // LD r,(IX+d)
    {kGroupIndex, 0xF8, 0x70, "4 4 3 l5 3"},         // LD (IX+d),r
    {kGroupIndex, 0xC7, 0x86, "4 4 3 l5 3"},         // ALU A,(IX+d)
    {kGroupIndex, 0xFF, 0xE1, "4 4 3 3"},            // POP IX
    {kGroupIndex, 0xFF, 0xE3, "4 4 3 3 l1 3 3 l2"},  // EX (SP),IX
    {kGroupIndex, 0xFF, 0xE5, "4 4 i 3 3"},          // PUSH IX
    {kGroupIndex, 0xFF, 0xF9, "4 4 i2"},             // LD SP,IX

    // DD CB d op / FD CB d op: the displacement and the opcode are plain reads.
    {kGroupIndexCB, 0xC0, 0x40, "4 4 3 3 l2 3 l1"},    // BIT b,(IX+d)
    {kGroupIndexCB, 0x00, 0x00, "4 4 3 3 l2 3 l1 3"},  // rotate, shift, RES, SET on (IX+d)

    // Interrupt acceptance: the acknowledge cycle, the push and (IM 2) the vector read.
    {kGroupSpecial, 0xFF, 0x00, "p7 3 3"},      // IM 0 (0xFF on the bus: RST 38h), IM 1
    {kGroupSpecial, 0xFF, 0x02, "p7 3 3 3 3"},  // IM 2
};

const char* FindRule(int group, int op) {
    for (const FormRule& rule : kRules)
        if (rule.group == group && (op & rule.mask) == rule.value) return rule.cycles;
    return nullptr;
}

struct Compiled {
    CycleForm forms[6][256];
    char text[6][256][48];
};

// A fault in the rules above (a gap at two kinds of address, a form too long for the record)
// stops the program at once, so that no test can pass with it.
void Compile(const char* src, CycleForm& form) {
    std::memset(&form, 0, sizeof form);
    int k = 0, t = 0;  // the gap being filled, and T-states so far outside the conditional part
    bool cond = false;
    auto count = [&](int tstates) {
        if (cond)
            form.extra = uint8_t(form.extra + tstates);
        else
            t += tstates;
    };
    auto bus = [&](int tstates) {
        form.busAt[k] = uint8_t(t + form.extra);
        if (++k >= kFormGaps) std::abort();
        count(tstates);
    };
    auto internal = [&](uint8_t kind, int n) {
        uint8_t& g = form.gap[k];
        if ((g & kGapCount) != 0 && (g & ~kGapCount) != kind) std::abort();
        if ((g & kGapCount) + n > kGapCount) std::abort();
        g = uint8_t(kind | ((g & kGapCount) + n));
        if (!cond) form.gapUntaken[k] = g;
        count(n);
    };
    for (const char* p = src; *p;) {
        const char c = *p++;
        int n = 0;
        if (c >= 'a' && c <= 'z')
            while (*p >= '0' && *p <= '9') n = n * 10 + (*p++ - '0');
        switch (c) {
        case '4': bus(4); break;
        case '3': bus(3); break;
        case 'o':
            if (form.ioAt == 0) form.ioAt = uint8_t(t);
            bus(4);
            break;
        case 'i': internal(kGapIr, n ? n : 1); break;
        case 'l': internal(kGapLast, n); break;
        case 'p': internal(0, n); break;
        case '|': cond = true; break;
        default: break;  // spaces
        }
    }
    form.total = uint8_t(t);
    form.busCycles = uint8_t(k);
}

const Compiled& Table() {
    static const Compiled compiled = [] {
        Compiled c{};
        for (int g = 0; g < 6; ++g) {
            for (int op = 0; op < 256; ++op) {
                const char* rule = FindRule(g, op);
                char* text = c.text[g][op];
                if (rule) {
                    std::strncpy(text, rule, sizeof c.text[g][op] - 1);
                } else if (g == kGroupIndex) {
                    // No index form: the prefix's fetch, then the unprefixed form.
                    text[0] = '4';
                    text[1] = ' ';
                    std::strncpy(text + 2, FindRule(kGroupMain, op), sizeof c.text[g][op] - 3);
                } else {
                    continue;
                }
                Compile(text, c.forms[g][op]);
            }
        }
        return c;
    }();
    return compiled;
}

}  // namespace

const CycleFormTable& CycleForms() { return Table().forms; }

const char* CycleFormText(int group, int opcode) {
    return group >= 0 && group < 6 ? Table().text[group][opcode & 0xFF] : "";
}

}  // namespace krovel
