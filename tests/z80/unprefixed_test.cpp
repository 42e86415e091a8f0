// Unprefixed instructions beyond the flag families: ports and the output rule, stack and calls,
// exchanges, relative jumps, and a small program run end to end.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_unprefixed, out_port_rule) {
    TestCore core;
    // OUT (0xFE),A with bit 4 set and sound enabled: an edge at the T-state the OUT began.
    core.soundEnabled = 1;
    core.Load({0x00, 0xD3, 0xFE});
    core.A = 0x17;
    core.cycleCounter = -100;
    core.RunFrame();
    ASSERT_FALSE(core.edges.empty());
    EXPECT_EQ(core.edges[0].tstate, core.frameLength - 100 + 4);
    EXPECT_EQ(core.edges[0].level, 0x10);
    // Odd port: no edge. Sound disabled: no edge.
    core.edges.clear();
    core.Load({0xD3, 0xFF});
    core.Step();
    EXPECT_TRUE(core.edges.empty());
    core.soundEnabled = 0;
    core.Load({0xD3, 0xFE});
    core.Step();
    EXPECT_TRUE(core.edges.empty());
    // A = 0x7F, n = 0xFD: port 0x7FFD pages like OUT (C),A.
    core.Load({0xD3, 0xFD});
    core.A = 0x7F;
    EXPECT_EQ(core.Step(), 11);
    ASSERT_EQ(core.pagingWrites.size(), 1u);
    EXPECT_EQ(core.pagingWrites[0], 0x7F);
    // Any other port with the high byte 0x7F but not 0xFD: no paging.
    core.Load({0xD3, 0xFC});
    core.Step();
    EXPECT_EQ(core.pagingWrites.size(), 1u);
}

TEST(z80_unprefixed, in_a_uses_a_as_high_byte) {
    TestCore core;
    core.portValue = 0xBF;
    core.Load({0xDB, 0xFE});
    core.A = 0x7F;
    core.SetF(0xFF);
    EXPECT_EQ(core.Step(), 11);
    ASSERT_EQ(core.portsRead.size(), 1u);
    EXPECT_EQ(core.portsRead[0], 0x7FFE);
    EXPECT_EQ(core.A, 0xBF);
    EXPECT_EQ(core.GetF(), 0xFF);  // no flags
}

TEST(z80_unprefixed, stack_calls_and_returns) {
    TestCore core;
    // CALL 0x9000; at 0x9000: PUSH AF; POP BC; RET
    core.Load({0xCD, 0x00, 0x90, 0x00});
    core.Poke(0x9000, {0xF5, 0xC1, 0xC9});
    core.A = 0x5A;
    core.SetF(0xC3);
    EXPECT_EQ(core.Step(), 17);
    EXPECT_EQ(core.PC.w, 0x9000u);
    EXPECT_EQ(core.SP.w, 0xFEFEu);
    EXPECT_EQ(core.ReadWord(0xFEFE), 0x8003);
    EXPECT_EQ(core.Run(11 + 10 + 10), 31);
    EXPECT_EQ(core.BC.w, 0x5AC3u);
    EXPECT_EQ(core.PC.w, 0x8003u);
    EXPECT_EQ(core.SP.w, 0xFF00u);
    // Stack pointer wraps: PUSH with SP = 0x0001 writes at 0xFFFF and 0x0000 (ROM: lost).
    core.Load({0xD5});
    core.SP.w = 0x0001;
    core.DE.w = 0x1234;
    core.Step();
    EXPECT_EQ(core.SP.w, 0xFFFFu);
    EXPECT_EQ(core.Peek(0xFFFF), 0x34);
    // POP with SP = 0xFFFF reads 0xFFFF and 0x0000.
    core.basicRom[0] = 0x56;
    core.Load({0xE1});
    core.SP.w = 0xFFFF;
    core.Poke(0xFFFF, {0x78});
    core.Step();
    EXPECT_EQ(core.HL.w, 0x5678u);
    EXPECT_EQ(core.SP.w, 0x0001u);
}

TEST(z80_unprefixed, exchanges) {
    TestCore core;
    core.Load({0xD9, 0xEB, 0xE3});  // EXX; EX DE,HL; EX (SP),HL
    core.BC.w = 0x1111;
    core.DE.w = 0x2222;
    core.HL.w = 0x3333;
    core.BC_.w = 0x4444;
    core.DE_.w = 0x5555;
    core.HL_.w = 0x6666;
    core.WriteWord(0xFF00, 0x7777);
    EXPECT_EQ(core.Run(4 + 4 + 19), 27);
    EXPECT_EQ(core.BC.w, 0x4444u);
    EXPECT_EQ(core.DE.w, 0x6666u);
    EXPECT_EQ(core.HL.w, 0x7777u);
    EXPECT_EQ(core.ReadWord(0xFF00), 0x5555);
    EXPECT_EQ(core.BC_.w, 0x1111u);
    EXPECT_EQ(core.DE_.w, 0x2222u);
    EXPECT_EQ(core.HL_.w, 0x3333u);
}

TEST(z80_unprefixed, register_pairs_wrap) {
    TestCore core;
    core.Load({0x03, 0x1B, 0x23, 0x3B, 0x09});  // INC BC; DEC DE; INC HL; DEC SP; ADD HL,BC
    core.BC.w = 0xFFFF;
    core.DE.w = 0x0000;
    core.HL.w = 0xFFFF;
    core.SP.w = 0x0000;
    core.Run(6 * 4 + 11);
    EXPECT_EQ(core.BC.w, 0u);
    EXPECT_EQ(core.DE.w, 0xFFFFu);
    EXPECT_EQ(core.HL.w, 0u);
    EXPECT_EQ(core.SP.w, 0xFFFFu);
}

TEST(z80_unprefixed, multiply_program) {
    TestCore core;
    // HL = 0; DE = 123; B = 45; loop: ADD HL,DE; DJNZ loop; JR back to self-test HALT.
    core.Load({0x21, 0x00, 0x00,  // LD HL,0
               0x11, 0x7B, 0x00,  // LD DE,123
               0x06, 0x2D,        // LD B,45
               0x19,              // loop: ADD HL,DE
               0x10, 0xFD,        // DJNZ loop
               0x18, 0x00,        // JR +0
               0x76});            // HALT
    core.cycleCounter = -70000;
    core.RunFrame();
    EXPECT_EQ(core.HL.w, 123u * 45u);
    EXPECT_EQ(core.PC.w, 0x800Eu);
    EXPECT_EQ(core.cycleCounter, 4);
}

TEST(z80_unprefixed, di_ei_set_both_flip_flops) {
    TestCore core;
    core.Load({0xFB});
    core.Step();
    EXPECT_EQ(core.IFF1, 1);
    EXPECT_EQ(core.IFF2, 1);
    core.Load({0xF3});
    core.Step();
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.IFF2, 0);
}

}  // namespace krovel::test
