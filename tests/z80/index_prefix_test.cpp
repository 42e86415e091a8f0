// DD and FD: the shared handlers on indexReg, IXH/IXL forms, (IX+d) addressing with its wrap, the
// DDCB/FDCB group with the register copy, and the rules for prefixes without an index form.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_index, ddcb_and_fdcb_forms) {
    TestCore core;
    // FD CB 10 C6: SET 0,(IY+0x10) with IY = 0x5C3A.
    core.Load({0xFD, 0xCB, 0x10, 0xC6});
    core.IY.w = 0x5C3A;
    core.Poke(0x5C4A, {0x80});
    EXPECT_EQ(core.Step(), 23);
    EXPECT_EQ(core.Peek(0x5C4A), 0x81);
    EXPECT_EQ(core.IY.w, 0x5C3Au);

    // DD CB 05 00: RLC (IX+5) with the result also in B.
    core.Load({0xDD, 0xCB, 0x05, 0x00});
    core.IX.w = 0x6000;
    core.Poke(0x6005, {0x81});
    EXPECT_EQ(core.Step(), 23);
    EXPECT_EQ(core.Peek(0x6005), 0x03);
    EXPECT_EQ(core.BC.b.hi, 0x03);
    EXPECT_EQ(core.GetF() & 0x01, 0x01);

    // DD CB 01 CC: SET 1,(IX+1) copied into the real H, not IXH.
    core.Load({0xDD, 0xCB, 0x01, 0xCC});
    core.IX.w = 0x6000;
    core.HL.w = 0x0000;
    core.Poke(0x6001, {0x00});
    core.Step();
    EXPECT_EQ(core.HL.w, 0x0200u);
    EXPECT_EQ(core.IX.w, 0x6000u);

    // DD CB 00 C6 on ROM: the byte stays, the copy-free form changes nothing else.
    core.Load({0xDD, 0xCB, 0x00, 0xC6});
    core.IX.w = 0x0100;
    core.basicRom[0x0100] = 0x10;
    core.Step();
    EXPECT_EQ(core.Peek(0x0100), 0x10);
    // ... but a register copy still receives the result: DD CB 00 FF = SET 7,(IX+0),A.
    core.Load({0xDD, 0xCB, 0x00, 0xFF});
    core.Step();
    EXPECT_EQ(core.A, 0x90);
    EXPECT_EQ(core.Peek(0x0100), 0x10);

    // BIT 7,(IX-1): every register field behaves the same, S from a set bit 7, 20 T-states.
    for (int op : {0x78, 0x7E, 0x7F}) {
        core.Load({0xDD, 0xCB, 0xFF, op});
        core.IX.w = 0x6001;
        core.Poke(0x6000, {0x80});
        core.A = 0x00;
        core.SetF(0x01);
        EXPECT_EQ(core.Step(), 20);
        EXPECT_EQ(core.GetF(), 0x80 | 0x10 | 0x01) << op;
        EXPECT_EQ(core.A, 0x00);
    }
}

TEST(z80_index, displacement_addressing) {
    TestCore core;
    core.Poke(0x7FFE, {0x11});
    core.Poke(0x807F, {0x22});
    core.Load({0xDD, 0x7E, 0xFE});  // LD A,(IX-2)
    core.IX.w = 0x8000;
    EXPECT_EQ(core.Step(), 19);
    EXPECT_EQ(core.A, 0x11);
    core.Load({0xDD, 0x7E, 0x7F});  // LD A,(IX+0x7F)
    core.Step();
    EXPECT_EQ(core.A, 0x22);
    // Wrap past 0xFFFF: IX = 0xFFF0, d = 0x20 addresses 0x0010.
    core.basicRom[0x0010] = 0x33;
    core.Load({0xFD, 0x46, 0x20});  // LD B,(IY+0x20)
    core.IY.w = 0xFFF0;
    core.Step();
    EXPECT_EQ(core.BC.b.hi, 0x33);
    // LD (IX+d),n: the displacement comes before the value.
    core.Load({0xDD, 0x36, 0x03, 0x44});
    core.IX.w = 0x9000;
    EXPECT_EQ(core.Step(), 19);
    EXPECT_EQ(core.Peek(0x9003), 0x44);
    // INC (IX+d) in ROM: flags from the ROM byte, the byte unchanged.
    core.Load({0xDD, 0x34, 0x00});
    core.IX.w = 0x0010;
    core.SetF(0x00);
    EXPECT_EQ(core.Step(), 23);
    EXPECT_EQ(core.Peek(0x0010), 0x33);
    EXPECT_EQ(core.GetF(), 0x00);  // 0x34: no flag
}

TEST(z80_index, register_halves_and_real_h_l) {
    TestCore core;
    core.Load({0xDD, 0x66, 0x05});  // LD H,(IX+5): the real H
    core.IX.w = 0x9000;
    core.Poke(0x9005, {0x55});
    core.Step();
    EXPECT_EQ(core.HL.b.hi, 0x55);
    EXPECT_EQ(core.IX.w, 0x9000u);
    core.Load({0xDD, 0x65});  // LD IXH,IXL
    core.IX.w = 0x12AB;
    EXPECT_EQ(core.Step(), 8);
    EXPECT_EQ(core.IX.w, 0xABABu);
    core.Load({0xFD, 0x26, 0x77, 0xFD, 0x2C});  // LD IYH,0x77; INC IYL
    core.IX.w = 0x0000;
    core.IY.w = 0x00FF;
    core.Run(11 + 8);
    EXPECT_EQ(core.IY.w, 0x7700u);
    EXPECT_EQ(core.IX.w, 0x0000u);
    EXPECT_EQ(core.GetF() & 0x50, 0x50);  // Z and H from INC 0xFF
    core.Load({0xDD, 0x84});              // ADD A,IXH
    core.IX.w = 0x0500;
    core.A = 0x03;
    core.Step();
    EXPECT_EQ(core.A, 0x08);
    core.Load({0xFD, 0x29});  // ADD IY,IY
    core.IY.w = 0x8001;
    core.HL.w = 0x1111;
    core.Step();
    EXPECT_EQ(core.IY.w, 0x0002u);
    EXPECT_EQ(core.HL.w, 0x1111u);
    EXPECT_EQ(core.GetF() & 0x01, 0x01);
}

TEST(z80_index, stack_and_jump_forms) {
    TestCore core;
    core.Load({0xDD, 0xE5, 0xFD, 0xE1});  // PUSH IX; POP IY
    core.IX.w = 0xBEEF;
    core.Run(15 + 14);
    EXPECT_EQ(core.IY.w, 0xBEEFu);
    EXPECT_EQ(core.SP.w, 0xFF00u);
    core.Load({0xFD, 0xE3});  // EX (SP),IY
    core.WriteWord(0xFF00, 0x1234);
    core.IY.w = 0x5678;
    EXPECT_EQ(core.Step(), 23);
    EXPECT_EQ(core.IY.w, 0x1234u);
    EXPECT_EQ(core.ReadWord(0xFF00), 0x5678);
    core.Load({0xDD, 0xF9});  // LD SP,IX
    core.IX.w = 0x4444;
    core.Step();
    EXPECT_EQ(core.SP.w, 0x4444u);
    core.Load({0xFD, 0xE9});  // JP (IY)
    core.IY.w = 0x9ABC;
    EXPECT_EQ(core.Step(), 8);
    EXPECT_EQ(core.PC.w, 0x9ABCu);
    core.Load({0xDD, 0x22, 0x00, 0x90, 0xFD, 0x2A, 0x00, 0x90});  // LD (0x9000),IX; LD IY,(0x9000)
    core.IX.w = 0x2468;
    core.Run(40);
    EXPECT_EQ(core.IY.w, 0x2468u);
}

TEST(z80_index, prefix_rules) {
    TestCore core;
    // DD 00: the prefix costs nothing, then NOP.
    core.Load({0xDD, 0x00});
    EXPECT_EQ(core.Step(), 4);
    EXPECT_EQ(core.PC.w, 0x8002u);
    // DD 47: 4 for the prefix, then LD B,A, with no frame boundary in between.
    core.Load({0xDD, 0x47});
    core.A = 0x5A;
    EXPECT_EQ(core.Step(), 8);
    EXPECT_EQ(core.BC.b.hi, 0x5A);
    EXPECT_EQ(core.PC.w, 0x8002u);
    // A chain: FD DD DD 21 nn nn is 4 + 4 + LD IX,nn, all in one step.
    core.Load({0xFD, 0xDD, 0xDD, 0x21, 0x34, 0x12});
    EXPECT_EQ(core.Step(), 4 + 4 + 14);
    EXPECT_EQ(core.IX.w, 0x1234u);
    // DD 76: HALT after the prefix leaves the counter at 4.
    core.Load({0xDD, 0x76});
    core.cycleCounter = -100;
    core.RunFrame();
    EXPECT_EQ(core.cycleCounter, 4);
    EXPECT_EQ(core.PC.w, 0x8002u);
    // FD FF: the prefix is dropped and RST 38h runs.
    core.Load({0xFD, 0xFF});
    EXPECT_EQ(core.Step(), 11);
    EXPECT_EQ(core.PC.w, 0x38u);
    EXPECT_EQ(core.ReadWord(core.SP.w), 0x8002);
    // DD CB forms do not touch IY after FD, nor IX after DD, beyond their target.
    core.Load({0xDD, 0x21, 0x00, 0x00, 0xFD, 0x21, 0x00, 0x00});
    core.Run(28);
    EXPECT_EQ(core.IX.w, 0u);
    EXPECT_EQ(core.IY.w, 0u);
    EXPECT_EQ(core.indexSelect, 1);
}

}  // namespace krovel::test
