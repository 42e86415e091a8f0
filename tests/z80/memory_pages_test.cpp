// Page tables: biased entries and their mirrors, ROM write protection through the junk page, the
// page rule for 16-bit values that straddle pages, and PC running over the top of memory.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_memory, reset_map_and_mirrors) {
    TestCore core;
    core.basicRom[0x0005] = 0x11;
    core.ramBank[5][0x0010] = 0x22;
    core.ramBank[2][0x0020] = 0x33;
    core.ramBank[0][0x3FFF] = 0x44;
    EXPECT_EQ(core.ReadByte(0x0005), 0x11);
    EXPECT_EQ(core.ReadByte(0x4010), 0x22);
    EXPECT_EQ(core.ReadByte(0x8020), 0x33);
    EXPECT_EQ(core.ReadByte(0xFFFF), 0x44);
    // Entries 4..7 reach the bytes 0x10000 lower.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(core.readPage[k + 4] + 0x10000, core.readPage[k]);
        EXPECT_EQ(core.writePage[k + 4] + 0x10000, core.writePage[k]);
    }
    EXPECT_EQ(core.ReadByte(0x10005), 0x11);
    EXPECT_EQ(core.memory[CSpectrumCore::kJunkOffset], 0xFF);
    EXPECT_EQ(core.cycleCounter, -core.frameLength);
}

TEST(z80_memory, rom_writes_vanish) {
    TestCore core;
    core.basicRom[0x1000] = 0x5A;
    // LD HL,0x1000; LD (HL),0x99; INC (HL); LD (0x1001),A
    core.Load({0x21, 0x00, 0x10, 0x36, 0x99, 0x34, 0x32, 0x01, 0x10});
    core.A = 0x77;
    core.Run(10 + 10 + 11 + 13);
    EXPECT_EQ(core.ReadByte(0x1000), 0x5A);
    EXPECT_EQ(core.ReadByte(0x1001), 0x00);
    // INC (HL) still set the flags from the ROM byte: 0x5A + 1 = 0x5B.
    EXPECT_EQ(core.GetF() & 0xD6, 0x00);
}

TEST(z80_memory, word_straddling_pages_uses_each_page_entry) {
    TestCore core;
    core.basicRom[0x3FFF] = 0x34;
    core.ramBank[5][0x0000] = 0x12;
    EXPECT_EQ(core.ReadWord(0x3FFF), 0x1234);
    // After paging page 1 elsewhere, the high byte follows the new page.
    core.ramBank[7][0x0000] = 0x56;
    core.MapPage(1, core.ramBank[7], core.ramBank[7]);
    EXPECT_EQ(core.ReadWord(0x3FFF), 0x5634);
    // A word at 0xFFFF takes its high byte from address 0.
    core.ramBank[0][0x3FFF] = 0xCD;
    core.basicRom[0x0000] = 0xAB;
    EXPECT_EQ(core.ReadWord(0xFFFF), 0xABCD);
}

TEST(z80_memory, instructions_follow_the_page_rule) {
    TestCore core;
    core.ramBank[3][0x3FFF] = 0x78;  // bank 3 shown at page 3 for the last byte
    core.ramBank[0][0x0000] = 0x56;
    core.MapPage(2, core.ramBank[3], core.ramBank[3]);
    core.MapPage(3, core.ramBank[0], core.ramBank[0]);
    // LD HL,(0xBFFF): low byte from page 2's last byte, high byte from page 3's first byte.
    core.Load({0x2A, 0xFF, 0xBF}, 0x4000);
    core.Step();
    EXPECT_EQ(core.HL.w, 0x5678u);
    // JP nn whose operand straddles 0x7FFF/0x8000.
    core.ramBank[5][0x3FFE] = 0xC3;
    core.ramBank[5][0x3FFF] = 0x21;
    core.ramBank[3][0x0000] = 0x43;
    core.PC.w = 0x7FFE;
    core.Step();
    EXPECT_EQ(core.PC.w, 0x4321u);
    // PUSH across 0xC000: SP = 0xC001 writes its low byte at 0xBFFF and high byte at 0xC000.
    core.Load({0xC5}, 0x4100);
    core.SP.w = 0xC001;
    core.BC.w = 0xA1B2;
    core.Step();
    EXPECT_EQ(core.ramBank[3][0x3FFF], 0xB2);
    EXPECT_EQ(core.ramBank[0][0x0000], 0xA1);
}

TEST(z80_memory, pc_runs_over_the_top_into_the_mirrors) {
    TestCore core;
    core.basicRom[0x0000] = 0x3E;  // LD A,n at address 0 reached as 0x10000
    core.basicRom[0x0001] = 0x42;
    core.Load({0x00}, 0xFFFF);
    core.Step();  // NOP at 0xFFFF: PC = 0x10000
    EXPECT_EQ(core.PC.w, 0x10000u);
    core.Step();
    EXPECT_EQ(core.A, 0x42);
    EXPECT_EQ(core.PC.w, 0x10002u);
    // A jump returns PC below 0x10000.
    core.basicRom[0x0002] = 0xC3;
    core.basicRom[0x0003] = 0x00;
    core.basicRom[0x0004] = 0x80;
    core.Step();
    EXPECT_EQ(core.PC.w, 0x8000u);
}

TEST(z80_memory, relative_jumps_wrap) {
    TestCore core;
    // JR -4 at 0x0000 (in ROM): target 0xFFFE.
    core.Poke(0x0000, {0x18, 0xFC});
    core.PC.w = 0;
    core.Step();
    EXPECT_EQ(core.PC.w, 0xFFFEu);
    // A PC near 0x20000 is reduced by 0x10000.
    core.Poke(0xFFFE, {0x18, 0x10});
    core.PC.w = 0x1FFFE;
    core.Step();
    EXPECT_EQ(core.PC.w, 0x10010u);
}

TEST(z80_memory, rst_38_over_the_top) {
    TestCore core;
    core.Load({0xFF}, 0xFFFF);
    core.SP.w = 0x9000;
    EXPECT_EQ(core.Step(), 4);  // RST 38h takes no time: the NOP at 0 ran on
    EXPECT_EQ(core.SP.w, 0u);
    EXPECT_EQ(core.PC.w, 1u);
    EXPECT_EQ(core.ReadByte(0x8FFE), 0x00);
    // At a lower address it is an ordinary RST.
    core.Load({0xFF}, 0x8000);
    EXPECT_EQ(core.Step(), 11);
    EXPECT_EQ(core.PC.w, 0x38u);
    EXPECT_EQ(core.SP.w, 0xFEFEu);
    EXPECT_EQ(core.ReadWord(0xFEFE), 0x8001);
}

// Where RST 38h stands decides: only an opcode whose fetch took PC past 0xFFFF restarts at 0.
TEST(z80_memory, rst_38_at_the_last_addresses) {
    struct Case {
        uint32_t pc;
        int tstates;
        uint32_t pcAfter, spAfter;
        int pushed;  // -1: nothing pushed
    };
    const Case cases[] = {
        {0xFFFE, 11, 0x38, 0x8FFE, 0xFFFF},  // the last ordinary one: returns to 0xFFFF
        {0xFFFD, 11, 0x38, 0x8FFE, 0xFFFE},
        {0x10005, 4, 1, 0, -1},  // ran over the top onto an FF byte at 0x0005
    };
    for (const Case& c : cases) {
        TestCore core;
        core.Poke(c.pc & 0xFFFF, {0xFF});
        core.basicRom[0] = 0x00;  // NOP at 0: what a restart runs on into
        core.PC.w = c.pc;
        core.SP.w = 0x9000;
        EXPECT_EQ(core.Step(), c.tstates) << c.pc;
        EXPECT_EQ(core.PC.w, c.pcAfter) << c.pc;
        EXPECT_EQ(core.SP.w, c.spAfter) << c.pc;
        if (c.pushed >= 0) {
            EXPECT_EQ(core.ReadWord(0x8FFE), c.pushed) << c.pc;
        }
    }
}

}  // namespace krovel::test
