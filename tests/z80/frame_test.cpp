// Frame execution: the budget of 70000 T-states, the boundary with its carried overrun, interrupt
// acceptance in IM 0/1/2, HALT ending the frame, pause, and R derived from the frame position.
#include <cstring>

#include "tests/z80/z80_fixture.h"

namespace krovel::test {
namespace {

// RAM banks filled with one opcode, PC at 0x8000.
void FillRam(TestCore& core, uint8_t op) {
    for (int k : {5, 2, 0}) std::memset(core.ramBank[k], op, 0x4000);
    core.PC.w = 0x8000;
    core.SP.w = 0xFF00;
}

}  // namespace

TEST(z80_frame, nop_frame_runs_17500_instructions) {
    TestCore core;
    FillRam(core, 0x00);
    core.RunFrame();
    EXPECT_EQ(core.cycleCounter, 0);
    EXPECT_EQ(core.PC.w, 0x8000u + 17500);
    EXPECT_EQ(core.endOfFrameCalls, 0);
    // The next call performs the boundary first (interrupts disabled: no acceptance).
    core.RunFrame();
    EXPECT_EQ(core.endOfFrameCalls, 1);
    EXPECT_EQ(core.PC.w, 0x8000u + 35000);
}

TEST(z80_frame, overrun_is_carried_into_the_next_frame) {
    TestCore core;
    FillRam(core, 0x00);
    // The last instruction (LD BC,nn, 10 T-states) starts at -7 and ends at +3.
    core.Poke(0x8000, {0x01, 0x00, 0x00});
    core.cycleCounter = -7;
    core.RunFrame();
    EXPECT_EQ(core.cycleCounter, 3);
    core.RunFrame();  // boundary: 3 - 70000, then 17500 NOPs up to +3
    EXPECT_EQ(core.PC.w, 0x8003u + 17500);
    EXPECT_EQ(core.cycleCounter, 3);
}

TEST(z80_frame, halt_ends_frame_and_interrupt_pushes_next_address) {
    TestCore core;
    FillRam(core, 0x00);
    core.Load({0xED, 0x56, 0xFB, 0x76});  // IM 1; EI; HALT
    core.RunFrame();
    EXPECT_EQ(core.cycleCounter, 4);
    EXPECT_EQ(core.PC.w, 0x8004u);
    EXPECT_EQ(core.IFF1, 1);
    // The next frame accepts the interrupt: 4 - 70000 + 13, PC = 0x38, return address on the stack.
    core.basicRom[0x38] = 0x76;  // HALT at the handler, so the frame stops there
    core.RunFrame();
    EXPECT_EQ(core.endOfFrameCalls, 1);
    EXPECT_EQ(core.ReadWord(core.SP.w), 0x8004);
    EXPECT_EQ(core.SP.w, 0xFEFEu);
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.IFF2, 0);
    EXPECT_EQ(core.PC.w, 0x39u);
}

TEST(z80_frame, interrupt_counter_after_halt) {
    TestCore core;
    FillRam(core, 0x00);  // NOPs everywhere, the ROM of the test core included
    core.Load({0x76});
    core.IFF1 = core.IFF2 = 1;
    core.IM = 1;
    core.RunFrame();
    // Boundary: 4 - 70000 + 13 = -69983; NOPs from 0x38 then take it to +1 after 17496 of them.
    core.RunFrame();
    EXPECT_EQ(core.cycleCounter, 1);
    EXPECT_EQ(core.PC.w, 0x38u + 17496);
}

TEST(z80_frame, di_halt_continues_after_the_halt) {
    TestCore core;
    FillRam(core, 0x00);
    core.Load({0xF3, 0x76, 0x3E, 0x99});  // DI; HALT; LD A,0x99
    core.RunFrame();
    EXPECT_EQ(core.PC.w, 0x8002u);
    core.RunFrame();
    EXPECT_EQ(core.A, 0x99);
    EXPECT_EQ(core.SP.w, 0xFF00u);  // nothing pushed
}

TEST(z80_frame, im0_behaves_as_im1_and_im2_reads_vector) {
    TestCore core;
    core.IM = 0;
    core.IFF1 = 1;
    core.PC.w = 0x8123;
    core.SP.w = 0xFF00;
    EXPECT_EQ(core.AcceptInterrupt(), 13);
    EXPECT_EQ(core.PC.w, 0x38u);

    core.IM = 2;
    core.IFF1 = core.IFF2 = 1;
    core.I = 0x3B;
    core.basicRom[0x3BFF] = 0x34;    // low byte at I * 256 + 255
    core.ramBank[5][0x0000] = 0x92;  // high byte at 0x3C00... which is still ROM
    core.basicRom[0x3C00] = 0x12;
    core.PC.w = 0x8456;
    EXPECT_EQ(core.AcceptInterrupt(), 19);
    EXPECT_EQ(core.PC.w, 0x1234u);
    EXPECT_EQ(core.IFF1, 0);
    EXPECT_EQ(core.IFF2, 0);
    EXPECT_EQ(core.ReadWord(core.SP.w), 0x8456);
    // The vector straddling pages: I = 0x3F reads 0x3FFF and 0x4000.
    core.IFF1 = 1;
    core.I = 0x3F;
    core.basicRom[0x3FFF] = 0x78;
    core.ramBank[5][0x0000] = 0x56;
    EXPECT_EQ(core.AcceptInterrupt(), 19);
    EXPECT_EQ(core.PC.w, 0x5678u);
}

TEST(z80_frame, refused_interrupt_is_lost) {
    TestCore core;
    core.IFF1 = 0;
    core.IM = 1;
    core.PC.w = 0x8000;
    EXPECT_EQ(core.AcceptInterrupt(), 0);
    EXPECT_EQ(core.PC.w, 0x8000u);
    core.IFF1 = 1;
    core.paused = 1;
    EXPECT_EQ(core.AcceptInterrupt(), 0);
    core.paused = 0;
    core.IM = 3;
    EXPECT_EQ(core.AcceptInterrupt(), 0);
}

TEST(z80_frame, paused_frames_change_nothing) {
    TestCore core;
    FillRam(core, 0x3C);  // INC A everywhere
    core.IFF1 = 1;
    core.paused = 1;
    const int counter = core.cycleCounter;
    for (int i = 0; i < 3; ++i) core.RunFrame();
    EXPECT_EQ(core.endOfFrameCalls, 3);
    EXPECT_EQ(core.A, 0);
    EXPECT_EQ(core.PC.w, 0x8000u);
    EXPECT_EQ(core.SP.w, 0xFF00u);
    EXPECT_EQ(core.cycleCounter, counter);
}

TEST(z80_frame, long_ldir_debt_spans_frames) {
    TestCore core;
    FillRam(core, 0x00);
    // LDIR with BC = 0: 21 * 65536 - 5 T-states at once, about 19.7 frames.
    core.Load({0xED, 0xB0});
    core.BC.w = 0;
    core.HL.w = 0x8000;
    core.DE.w = 0x8000;
    core.Step();
    EXPECT_EQ(core.cycleCounter + 1, 21 * 65536 - 5);
    // Each call performs a boundary and runs nothing until the debt is paid.
    int frames = 0;
    while (core.PC.w == 0x8002u && frames < 100) {
        core.RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, (21 * 65536 - 5) / 70000 + 1);
}

TEST(z80_frame, ld_a_r_follows_the_frame_position) {
    TestCore core;
    core.Load({0x3E, 0x85, 0xED, 0x4F, 0xED, 0x5F});  // LD A,0x85; LD R,A; LD A,R
    core.Run(16);
    EXPECT_EQ(core.rBase, 0x85);
    EXPECT_EQ(core.rBit7, 0x80);
    core.IFF2 = 1;
    core.Load({0xED, 0x5F, 0x76});
    core.cycleCounter = -40000;
    core.RunFrame();
    EXPECT_EQ(core.A, 0xF5);
    EXPECT_EQ(core.GetF() & 0x04, 0x04);  // P/V = IFF2
}

}  // namespace krovel::test
