// CB and ED instructions beyond the flag families: BIT, SLL, RRD/RLD, the block instructions
// (LDIR in one step, overlapping copies, repeats), port I/O through (C), RETN/RETI, IM and the
// undefined ED opcodes.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_cb, sll_and_bit_edges) {
    TestCore core;
    core.Load({0xCB, 0x30});  // SLL B
    core.BC.w = 0x8000;
    core.Step();
    EXPECT_EQ(core.BC.b.hi, 0x01);
    EXPECT_EQ(core.GetF(), 0x01);  // carry; Z, P/V clear
    const struct {
        int op, a, f;
    } bits[] = {
        {0x7F, 0x80, 0x90},  // BIT 7,A of 0x80: S, H
        {0x47, 0x80, 0x54},  // BIT 0,A of 0x80: Z, H, P/V
        {0x6F, 0x20, 0x10},  // BIT 5,A set: H only
    };
    for (auto b : bits) {
        core.Load({0xCB, b.op});
        core.A = uint8_t(b.a);
        core.SetF(0x00);
        core.Step();
        EXPECT_EQ(core.GetF(), b.f) << std::hex << b.op;
    }
    // RES and SET on (HL), and BIT on (HL) leaving carry.
    core.Load({0xCB, 0x86, 0xCB, 0xFE, 0xCB, 0x46});  // RES 0,(HL); SET 7,(HL); BIT 0,(HL)
    core.HL.w = 0x9000;
    core.Poke(0x9000, {0x01});
    core.SetF(0x01);
    EXPECT_EQ(core.Run(15 + 15 + 12), 42);
    EXPECT_EQ(core.Peek(0x9000), 0x80);
    EXPECT_EQ(core.GetF(), 0x55);
}

TEST(z80_ed, rrd_rld) {
    TestCore core;
    core.Load({0xED, 0x67});  // RRD
    core.HL.w = 0x9000;
    core.Poke(0x9000, {0x20});
    core.A = 0x84;
    core.SetF(0x01);
    EXPECT_EQ(core.Step(), 18);
    EXPECT_EQ(core.A, 0x80);
    EXPECT_EQ(core.Peek(0x9000), 0x42);
    EXPECT_EQ(core.GetF(), 0x81);  // S, P/V clear (odd parity), carry kept
    core.Load({0xED, 0x6F});       // RLD
    core.Poke(0x9000, {0x31});
    core.A = 0x7A;
    core.Step();
    EXPECT_EQ(core.A, 0x73);
    EXPECT_EQ(core.Peek(0x9000), 0x1A);
}

TEST(z80_ed, ldi_ldd_flags) {
    TestCore core;
    core.Load({0xED, 0xA0});  // LDI
    core.HL.w = 0x9000;
    core.DE.w = 0xA000;
    core.BC.w = 0x0002;
    core.Poke(0x9000, {0x5A});
    core.SetF(0xFF);
    core.Step();
    EXPECT_EQ(core.Peek(0xA000), 0x5A);
    EXPECT_EQ(core.HL.w, 0x9001u);
    EXPECT_EQ(core.DE.w, 0xA001u);
    EXPECT_EQ(core.BC.w, 0x0001u);
    EXPECT_EQ(core.GetF(), 0xED);  // H and N clear, P/V set (BC nonzero), S Z C kept
    core.Load({0xED, 0xA8});       // LDD with BC = 1
    core.HL.w = 0x9000;
    core.DE.w = 0xA000;
    core.Step();
    EXPECT_EQ(core.HL.w, 0x8FFFu);
    EXPECT_EQ(core.DE.w, 0x9FFFu);
    EXPECT_EQ(core.GetF() & 0x04, 0);
}

TEST(z80_ed, ldir_completes_in_one_step) {
    TestCore core;
    // Fill the screen with the byte at 0x4000: LDIR 0x4000 -> 0x4001, BC = 0x1AFF.
    core.Load({0xED, 0xB0});
    core.Poke(0x4000, {0xAA});
    core.HL.w = 0x4000;
    core.DE.w = 0x4001;
    core.BC.w = 0x1AFF;
    core.SetF(0xFF);
    EXPECT_EQ(core.Step(), 21 * 0x1AFF - 5);
    for (int a = 0x4000; a < 0x5B00; ++a) ASSERT_EQ(core.Peek(uint16_t(a)), 0xAA) << a;
    EXPECT_EQ(core.Peek(0x5B00), 0x00);
    EXPECT_EQ(core.HL.w, 0x5AFFu);
    EXPECT_EQ(core.DE.w, 0x5B00u);
    EXPECT_EQ(core.BC.w, 0u);
    EXPECT_EQ(core.PC.w, 0x8002u);
    EXPECT_EQ(core.GetF(), 0xE9);  // H, N, P/V clear
    // BC = 0 copies 65536 bytes; the copy wraps through ROM, whose bytes stay.
    core.Load({0xED, 0xB0});
    core.basicRom[0x0000] = 0x12;
    core.HL.w = 0x8000;
    core.DE.w = 0x8000;
    core.BC.w = 0;
    EXPECT_EQ(core.Step(), 21 * 65536 - 5);
    EXPECT_EQ(core.HL.w, 0x8000u);
    EXPECT_EQ(core.BC.w, 0u);
    // LDDR into ROM: nothing stored below 0x4000.
    core.Load({0xED, 0xB8});
    core.Poke(0x9000, {1, 2, 3, 4});
    core.HL.w = 0x9003;
    core.DE.w = 0x0003;
    core.BC.w = 4;
    core.Step();
    EXPECT_EQ(core.Peek(0x0003), 0x00);
    EXPECT_EQ(core.Peek(0x0000), 0x12);
    EXPECT_EQ(core.DE.w, 0xFFFFu);
    EXPECT_EQ(core.HL.w, 0x8FFFu);
}

TEST(z80_ed, cpir_stops_at_match) {
    TestCore core;
    core.Load({0xED, 0xB1});
    core.Poke(0x9000, {0x01, 0x02, 0x03, 0x04});
    core.HL.w = 0x9000;
    core.BC.w = 0x0010;
    core.A = 0x03;
    core.SetF(0x01);
    EXPECT_EQ(core.Step(), 21);  // no match: runs again
    EXPECT_EQ(core.PC.w, 0x8000u);
    EXPECT_EQ(core.Run(21 + 16), 37);
    EXPECT_EQ(core.PC.w, 0x8002u);
    EXPECT_EQ(core.HL.w, 0x9003u);
    EXPECT_EQ(core.BC.w, 0x000Du);
    EXPECT_EQ(core.GetF(), 0x47);  // Z, P/V (BC nonzero), N, carry restored
    // CPD with BC reaching 0: P/V clear, no repeat.
    core.Load({0xED, 0xB9});
    core.HL.w = 0x9003;
    core.BC.w = 0x0001;
    core.A = 0x55;
    core.SetF(0x00);
    EXPECT_EQ(core.Step(), 16);
    EXPECT_EQ(core.HL.w, 0x9002u);
    EXPECT_EQ(core.GetF() & 0x45, 0x00);
}

TEST(z80_ed, port_io_through_c) {
    TestCore core;
    core.portValue = 0x80;
    core.Load({0xED, 0x50});  // IN D,(C)
    core.BC.w = 0x7FFE;
    core.SetF(0x01);
    EXPECT_EQ(core.Step(), 12);
    EXPECT_EQ(core.DE.b.hi, 0x80);
    ASSERT_EQ(core.portsRead.size(), 1u);
    EXPECT_EQ(core.portsRead[0], 0x7FFE);
    EXPECT_EQ(core.GetF(), 0x81);  // S, odd parity, carry kept
    core.Load({0xED, 0x70});       // IN (C): flags only
    core.portValue = 0x00;
    core.Step();
    EXPECT_EQ(core.GetF(), 0x45);
    core.Load({0xED, 0x71});  // OUT (C),0
    core.BC.w = 0x7FFD;
    core.Step();
    ASSERT_EQ(core.pagingWrites.size(), 1u);
    EXPECT_EQ(core.pagingWrites[0], 0);
}

TEST(z80_ed, ini_outi_and_repeats) {
    TestCore core;
    core.portValue = 0x3C;
    core.Load({0xED, 0xA2});  // INI
    core.BC.w = 0x01FE;
    core.HL.w = 0x9000;
    core.SetF(0x00);
    EXPECT_EQ(core.Step(), 16);
    EXPECT_EQ(core.portsRead.back(), 0x01FE);
    EXPECT_EQ(core.Peek(0x9000), 0x3C);
    EXPECT_EQ(core.BC.w, 0x00FEu);
    EXPECT_EQ(core.HL.w, 0x9001u);
    EXPECT_EQ(core.GetF() & 0x42, 0x42);  // Z, N

    // OUTI with BC = 0x80FD: B is decremented first, so the write goes to 0x7FFD and pages bank 7.
    core.Load({0xED, 0xA3});
    core.BC.w = 0x80FD;
    core.HL.w = 0x9100;
    core.Poke(0x9100, {0x07});
    core.Step();
    ASSERT_EQ(core.pagingWrites.size(), 1u);
    EXPECT_EQ(core.pagingWrites[0], 0x07);
    EXPECT_EQ(core.readPage[3] + 0xC000, core.ramBank[7]);

    // INDR: three bytes, 21 + 21 + 16, Z set throughout.
    core.Load({0xED, 0xBA});
    core.BC.w = 0x03FE;
    core.HL.w = 0x9202;
    EXPECT_EQ(core.Run(58), 58);
    EXPECT_EQ(core.BC.w, 0x00FEu);
    EXPECT_EQ(core.HL.w, 0x91FFu);
    EXPECT_EQ(core.PC.w, 0x8002u);
    EXPECT_EQ(core.Peek(0x9200), 0x3C);

    // OTIR with sound enabled: every even-port write is a beeper edge at the instruction's start.
    core.soundEnabled = 1;
    core.edges.clear();
    core.Load({0xED, 0xB3});
    core.Poke(0x9300, {0x10, 0x00});
    core.BC.w = 0x02FE;
    core.HL.w = 0x9300;
    core.cycleCounter = -1000;
    core.Run(37);
    ASSERT_EQ(core.edges.size(), 2u);
    EXPECT_EQ(core.edges[0].level, 0x10);
    EXPECT_EQ(core.edges[1].level, 0x00);
    EXPECT_EQ(core.edges[1].tstate - core.edges[0].tstate, 21);
}

TEST(z80_ed, retn_reti_im_and_no_ops) {
    TestCore core;
    core.Load({0xED, 0x45});  // RETN
    core.WriteWord(0xFF00, 0x1234);
    core.IFF1 = 0;
    core.IFF2 = 1;
    EXPECT_EQ(core.Step(), 14);
    EXPECT_EQ(core.PC.w, 0x1234u);
    EXPECT_EQ(core.IFF1, 1);
    core.Load({0xED, 0x4D});  // RETI
    core.IFF1 = 0;
    core.Step();
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.SP.w, 0xFF02u);
    const struct { int op, im; } modes[] = {{0x46, 0}, {0x56, 1}, {0x5E, 2}, {0x6E, 0}, {0x76, 1}, {0x7E, 2}};
    for (auto m : modes) {
        core.IM = 9;
        core.Load({0xED, m.op});
        EXPECT_EQ(core.Step(), 8);
        EXPECT_EQ(core.IM, m.im) << std::hex << m.op;
    }
    for (int op : {0x00, 0x77, 0x7F, 0x80, 0xA4, 0xBC, 0xFE}) {
        core.Load({0xED, op});
        core.A = 0x12;
        core.HL.w = 0x3456;
        core.SetF(0xA5);
        EXPECT_EQ(core.Step(), 8) << std::hex << op;
        EXPECT_EQ(core.PC.w, 0x8002u);
        EXPECT_EQ(core.A, 0x12);
        EXPECT_EQ(core.HL.w, 0x3456u);
        EXPECT_EQ(core.GetF(), 0xA5);
    }
    core.Load({0xED, 0x43, 0x00, 0x90, 0xED, 0x7B, 0x00, 0x90});  // LD (0x9000),BC; LD SP,(0x9000)
    core.BC.w = 0xCAFE;
    core.Run(40);
    EXPECT_EQ(core.SP.w, 0xCAFEu);
}

}  // namespace krovel::test
