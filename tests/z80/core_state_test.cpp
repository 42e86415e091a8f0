// Construction and reset of the bare processor, and the base behaviour of the operations the
// machine overrides (port reads answer 0xFF, tape loads fail, the boundary accepts the interrupt).
#include "tests/z80/z80_fixture.h"

namespace krovel::test {

TEST(z80_state, construction_points_into_the_memory_block) {
    CSpectrumCore core;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(core.ramBank[k], core.memory + k * 0x4000);
    EXPECT_EQ(core.basicRom, core.memory + CSpectrumCore::kBasicRomOffset);
    EXPECT_EQ(core.editorRom, core.memory + CSpectrumCore::kEditorRomOffset);
    EXPECT_EQ(core.screenBank, core.ramBank[5]);
    EXPECT_EQ(core.lineTable[0], core.ramBank[5]);
    EXPECT_EQ(core.lineTable[1], core.ramBank[5] + 0x100);
    EXPECT_EQ(core.lineTable[8], core.ramBank[5] + 0x20);
    EXPECT_EQ(core.lineTable[64], core.ramBank[5] + 0x800);
    EXPECT_EQ(core.lineTable[191], core.ramBank[5] + 0x17E0);
    for (int row : core.keyRows) EXPECT_EQ(row, 0);
    EXPECT_EQ(core.paused, 0);
    EXPECT_EQ(core.soundEnabled, 0);
    EXPECT_EQ(core.readPage[0], core.basicRom);
    EXPECT_EQ(core.writePage[0], core.memory + CSpectrumCore::kJunkOffset);
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.IM, 0);
    EXPECT_EQ(core.GetF(), 0);
    EXPECT_EQ(core.frameLength, 70000);
}

TEST(z80_state, reset_restores_registers_and_map) {
    TestCore core;
    core.HL.w = 0x1234;
    core.A = 0x56;
    core.SetF(0xFF);
    core.IFF1 = core.IFF2 = 1;
    core.IM = 2;
    core.I = 0x3F;
    core.rBase = 0x12;
    core.MapPage(3, core.ramBank[7], core.ramBank[7]);
    core.memory[CSpectrumCore::kJunkOffset] = 0x00;
    core.Reset();
    EXPECT_EQ(core.HL.w, 0u);
    EXPECT_EQ(core.A, 0);
    EXPECT_EQ(core.GetF(), 0);
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.IFF2, 0);
    EXPECT_EQ(core.IM, 0);
    EXPECT_EQ(core.I, 0);
    EXPECT_EQ(core.rBase, 0);
    EXPECT_EQ(core.readPage[3] + 0xC000, core.ramBank[0]);
    EXPECT_EQ(core.memory[CSpectrumCore::kJunkOffset], 0xFF);
    EXPECT_EQ(core.cycleCounter, -70000);
}

TEST(z80_state, base_operations) {
    CSpectrumCore core;
    core.basicRom[0x0000] = 0xDB;  // IN A,(0xFE)
    core.basicRom[0x0001] = 0xFE;
    core.basicRom[0x0002] = 0x76;  // HALT
    core.A = 0x00;
    core.RunFrame();
    EXPECT_EQ(core.A, 0xFF);
    // The base tape load fails: carry and Z clear at the loader's return.
    core.basicRom[0x056A] = 0xED;
    core.basicRom[0x056B] = 0xFF;
    core.basicRom[0x05E2] = 0x76;
    core.PC.w = 0x056A;
    core.SwapFlags();
    core.SetF(0x41);
    core.SwapFlags();
    core.cycleCounter = -100;
    core.RunFrame();
    EXPECT_EQ(core.PC.w, 0x05E3u);
    EXPECT_EQ(core.GetF() & 0x41, 0);
    // The base boundary accepts the interrupt.
    core.IFF1 = 1;
    core.IM = 1;
    core.PC.w = 0x1234;
    core.SP.w = 0x8000;
    EXPECT_EQ(core.EndOfFrame(), 13);
    EXPECT_EQ(core.PC.w, 0x38u);
}

}  // namespace krovel::test
