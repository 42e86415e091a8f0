// The lazy flag model: F composed from the stored sources, SetF/GetF, the parity table, and the
// rule that only XOR A, LD A,I, POP AF and EX AF,AF' change bits 5 and 3.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_flags, set_f_then_get_f_returns_every_value) {
    TestCore core;
    for (int f = 0; f < 256; ++f) {
        core.SetF(uint8_t(f));
        EXPECT_EQ(core.GetF(), f) << f;
    }
}

TEST(z80_flags, reset_registers_gives_f_zero_with_z_clear) {
    TestCore core;
    core.SetF(0xFF);
    core.ResetRegisters();
    EXPECT_EQ(core.GetF(), 0);
    core.SwapFlags();
    EXPECT_EQ(core.GetF(), 0);
}

TEST(z80_flags, parity_table_entries) {
    TestCore core;
    const struct { int n, even; } cases[] = {{0, 1}, {1, 0}, {3, 1}, {0x80, 0}, {0xFF, 1}, {0x7F, 0}};
    for (auto c : cases) EXPECT_EQ(core.parityTable[c.n], c.even) << c.n;
}

TEST(z80_flags, init_processor_sets_frame_length) {
    TestCore core;
    core.InitProcessor(3500);
    EXPECT_EQ(core.frameLength, 70000);
    EXPECT_EQ(core.cycleCounter, -70000);
}

TEST(z80_flags, bits_5_and_3_survive_arithmetic) {
    TestCore core;
    // LD BC,0x0028; PUSH BC; POP AF; ADD A,1
    core.Load({0x01, 0x28, 0x00, 0xC5, 0xF1, 0xC6, 0x01});
    core.Run(10 + 11 + 10 + 7);
    EXPECT_EQ(core.A, 0x01);
    EXPECT_EQ(core.GetF() & 0x28, 0x28);
    // XOR A clears them: F = 0x44 exactly.
    core.Load({0xAF});
    core.Step();
    EXPECT_EQ(core.GetF(), 0x44);
    // AND A then: Z, H, P/V set, bits 5 and 3 as before (clear).
    core.Load({0xA7});
    core.Step();
    EXPECT_EQ(core.GetF(), 0x54);
}

TEST(z80_flags, ld_a_i_copies_bits_5_and_3_of_i) {
    TestCore core;
    core.I = 0x28;
    core.IFF2 = 1;
    core.SetF(0x01);
    core.Load({0xED, 0x57});  // LD A,I
    EXPECT_EQ(core.Step(), 9);
    EXPECT_EQ(core.A, 0x28);
    EXPECT_EQ(core.GetF(), 0x28 | 0x04 | 0x01);  // bits 5/3, P/V = IFF2, carry kept
}

TEST(z80_flags, ex_af_swaps_whole_flag_sets) {
    TestCore core;
    core.A = 0x12;
    core.SetF(0xD7);
    core.A_ = 0x34;
    core.SwapFlags();
    core.SetF(0x28);
    core.SwapFlags();
    core.Load({0x08});  // EX AF,AF'
    EXPECT_EQ(core.Step(), 4);
    EXPECT_EQ(core.A, 0x34);
    EXPECT_EQ(core.GetF(), 0x28);
    EXPECT_EQ(core.A_, 0x12);
    core.SwapFlags();
    EXPECT_EQ(core.GetF(), 0xD7);
}

TEST(z80_flags, inc_a_after_pop_af_ff) {
    TestCore core;
    // LD BC,0x7FFF; PUSH BC; POP AF; INC A -> S, H, P/V set, Z and N clear, carry and 5/3 kept.
    core.Load({0x01, 0xFF, 0x7F, 0xC5, 0xF1, 0x3C});
    core.Run(10 + 11 + 10 + 4);
    EXPECT_EQ(core.A, 0x80);
    EXPECT_EQ(core.GetF(), 0xBD);
}

}  // namespace krovel::test
