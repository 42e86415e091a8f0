// The ED FF traps: the tape-block loader (result through Z and carry, PC at the loader's return),
// the tone routine (PlayTone, its time charged at once, the registers the routine leaves), and the
// native keyboard scan on keyRows with the ROM's T-states; elsewhere ED FF does nothing.
#include "tests/z80/z80_fixture.h"

namespace krovel::test {
namespace {

constexpr int kReturn = 0x8123;

void ArmTrap(TestCore& core, uint16_t at) {
    core.Poke(at, {0xED, 0xFF});
    core.PC.w = at;
    core.SP.w = 0xFF00;
    core.WriteWord(0xFF00, kReturn);
}

}  // namespace

TEST(z80_traps, tape_load_success_sets_z_and_keeps_callers_carry) {
    TestCore core;
    ArmTrap(core, 0x056A);
    core.tapeResult = 0;
    // The ROM has exchanged AF: the caller's A and F sit in A' and F'.
    core.A = 0x11;
    core.SetF(0x00);
    core.A_ = 0xFF;
    core.SwapFlags();
    core.SetF(0x01);  // caller's carry: LOAD
    core.SwapFlags();
    core.IX.w = 0x8000;
    core.DE.w = 0x0100;
    // The trap takes no time: the NOP at the loader's return (0x05E2) is all the step costs.
    EXPECT_EQ(core.Step(), 4);
    ASSERT_EQ(core.tapeCalls.size(), 1u);
    EXPECT_EQ(core.tapeCalls[0].flag, 0xFF);
    EXPECT_EQ(core.tapeCalls[0].address, 0x8000);
    EXPECT_EQ(core.tapeCalls[0].length, 0x0100);
    EXPECT_EQ(core.PC.w, 0x05E3u);
    EXPECT_EQ(core.A, 0xFF);
    EXPECT_EQ(core.A_, 0x11);
    EXPECT_EQ(core.GetF(), 0x41);
    EXPECT_EQ(core.DE.w, 0u);
    EXPECT_EQ(core.IX.w, 0x8100u);
}

TEST(z80_traps, tape_load_failure_clears_carry_and_z) {
    TestCore core;
    ArmTrap(core, 0x056A);
    core.tapeResult = -1;
    core.A_ = 0x00;
    core.SwapFlags();
    core.SetF(0xC5);  // S Z P/V C
    core.SwapFlags();
    core.Step();
    EXPECT_EQ(core.A, 0x00);
    EXPECT_EQ(core.GetF(), 0x84);
    EXPECT_EQ(core.PC.w, 0x05E3u);
}

TEST(z80_traps, tone_plays_and_charges_its_time) {
    TestCore core;
    ArmTrap(core, 0x03B5);
    core.HL.w = 0x0106;  // half-period 8*2 + 32*1 + 2048*1 + 212 = 2308 T-states
    core.DE.w = 2999;    // 3000 cycles
    core.Poke(0x5C48, {0x38});
    core.SetF(0x00);
    EXPECT_EQ(core.Step(), 3000 * 2308 + 143);
    ASSERT_EQ(core.tones.size(), 1u);
    EXPECT_EQ(core.tones[0].frequency, 3500000 / 2308);
    EXPECT_EQ(core.tones[0].durationMs, (3000 / (3500000 / 2308)) * 1000);
    EXPECT_EQ(core.A, 0);
    EXPECT_EQ(core.DE.w, 0u);
    EXPECT_EQ(core.BC.w, 0x010Fu);
    EXPECT_EQ(core.IX.w, 0x03D2u);
    EXPECT_EQ(core.HL.w, 0x0106u);
    EXPECT_EQ(core.GetF(), 0x44);
    EXPECT_EQ(core.PC.w, uint32_t(kReturn));
    EXPECT_EQ(core.SP.w, 0xFF02u);
}

TEST(z80_traps, tone_with_extreme_arguments_stays_in_range) {
    TestCore core;
    ArmTrap(core, 0x03B5);
    core.HL.w = 0xFFFF;
    core.DE.w = 0xFFFF;
    core.cycleCounter = -1;
    core.RunFrame();
    EXPECT_GT(core.cycleCounter, 0);
    EXPECT_EQ(core.PC.w, uint32_t(kReturn));
}

TEST(z80_traps, keyboard_scan_cases) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, int>> keys;  // row, bit
        int de, tstates, zero;
    };
    const Case cases[] = {
        {"no key", {}, 0xFFFF, 513, 1},
        {"A", {{1, 0}}, 0xFF26, 562, 1},
        {"CAPS SHIFT and A", {{0, 0}, {1, 0}}, 0x2726, 623, 1},
        {"A and S", {{1, 0}, {1, 1}}, 0x1E26, 0, 0},
    };
    for (const Case& c : cases) {
        TestCore core;
        for (int& row : core.keyRows) row = 0xFF;
        for (auto [row, bit] : c.keys) core.keyRows[row] &= ~(1 << bit);
        ArmTrap(core, 0x028E);
        const int t = core.Step();
        if (c.tstates) {
            EXPECT_EQ(t, c.tstates) << c.what;
        }
        EXPECT_EQ(core.DE.w, uint32_t(c.de)) << c.what;
        EXPECT_EQ((core.GetF() & 0x40) != 0, c.zero != 0) << c.what;
        EXPECT_EQ(core.BC.w, 0xFEFEu) << c.what;
        EXPECT_EQ(core.HL.b.lo, 0x27) << c.what;
        EXPECT_EQ(core.PC.w, uint32_t(kReturn)) << c.what;
        EXPECT_EQ(core.SP.w, 0xFF02u) << c.what;
        EXPECT_TRUE(core.portsRead.empty()) << c.what;
    }
}

TEST(z80_traps, ed_ff_elsewhere_does_nothing) {
    TestCore core;
    core.Load({0xED, 0xFF, 0x00});
    core.A = 0x12;
    core.SetF(0x34);
    core.tapeResult = 0;
    EXPECT_EQ(core.Step(), 4);  // ED FF: no time; then the NOP
    EXPECT_EQ(core.PC.w, 0x8003u);
    EXPECT_EQ(core.A, 0x12);
    EXPECT_EQ(core.GetF(), 0x34);
    EXPECT_TRUE(core.tapeCalls.empty());
    EXPECT_TRUE(core.tones.empty());
}

TEST(z80_traps, memory_full_of_ed_ff_does_not_hang) {
    TestCore core;
    for (int a = 0; a < 0x10000; a += 2) core.Poke(uint32_t(a), {0xED, 0xFF});
    core.PC.w = 0x8000;
    core.cycleCounter = -70000;
    core.RunFrame();  // returns: the frame idles out once the sweep repeats
    EXPECT_GE(core.cycleCounter, 0);
    EXPECT_LT(core.PC.w, 0x20000u);
}

}  // namespace krovel::test
