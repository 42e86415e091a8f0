// SNA snapshots: saving the 48K layout, loading it back, the header rules, the 128K files, and a
// save that fails leaving the old file in place.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/machine/recording_wave_device.h"
#include "core/machine/std_file_system.h"
#include "core/media/sna_snapshot.h"
#include "media_fixture.h"

namespace krovel::test {
namespace {

void SetDistinctRegisters(CSpectrumMachine& c) {
    c.I = 0x3F;
    c.HL_.w = 0x1122; c.DE_.w = 0x3344; c.BC_.w = 0x5566;
    c.SwapFlags(); c.SetF(0xA9); c.SwapFlags();
    c.A_ = 0x77;
    c.HL.w = 0x8899; c.DE.w = 0xAABB; c.BC.w = 0xCCDD; c.IY.w = 0xFD00; c.IX.w = 0xDD00;
    c.IFF1 = c.IFF2 = 1;
    c.rBase = 0x1F; c.rBit7 = 0x80;
    c.SetF(0x54);
    c.A = 0x42;
    c.SP.w = 0x8000;
    c.PC.w = 0x1234;
    c.IM = 1;
}

TEST(sna_snapshot, save_pushes_pc_and_leaves_the_machine_as_it_was) {
    MediaMachine m;
    CSpectrumMachine& c = m.machine;
    SetDistinctRegisters(c);
    c.ramBank[5][0] = 0x55; c.ramBank[2][0] = 0x22; c.ramBank[0][0] = 0x10;
    c.SetPaging(0x07);  // another bank at 0xC000: the file still holds bank 0
    ASSERT_TRUE(c.WriteSna(L"save.sna"));
    const Bytes& f = m.fs.files[L"save.sna"];
    ASSERT_EQ(f.size(), 49179u);
    EXPECT_EQ(f[23] | (f[24] << 8), 0x7FFE);         // SP after the push
    EXPECT_EQ(f[16409], 0x34);                       // PC at 0x7FFE
    EXPECT_EQ(f[16410], 0x12);
    EXPECT_EQ(f[19], 4);
    EXPECT_EQ(f[20], 0x9F);
    EXPECT_EQ(f[21], 0x54);
    EXPECT_EQ(f[7], 0xA9);
    EXPECT_EQ(f[25], 1);
    EXPECT_EQ(f[26], 0);
    EXPECT_EQ(f[27], 0x55);
    EXPECT_EQ(f[27 + 16384], 0x22);
    EXPECT_EQ(f[27 + 32768], 0x10);
    EXPECT_EQ(c.SP.w, 0x8000u);
    EXPECT_EQ(c.PC.w, 0x1234u);
    EXPECT_FALSE(m.fs.Exists(L"save.sna.tmp"));
}

TEST(sna_snapshot, save_then_load_restores_the_registers) {
    MediaMachine m;
    CSpectrumMachine& c = m.machine;
    SetDistinctRegisters(c);
    ASSERT_TRUE(c.WriteSna(L"round.sna"));
    MediaMachine n;
    n.fs.files[L"round.sna"] = m.fs.files[L"round.sna"];
    n.machine.LoadSnapshot(L"round.sna");
    CSpectrumMachine& d = n.machine;
    EXPECT_EQ(d.PC.w, 0x1234u);
    EXPECT_EQ(d.SP.w, 0x8000u);
    EXPECT_EQ(d.A, 0x42);
    EXPECT_EQ(d.GetF(), 0x54);
    d.SwapFlags();
    EXPECT_EQ(d.GetF(), 0xA9);
    d.SwapFlags();
    EXPECT_EQ(d.A_, 0x77);
    EXPECT_EQ(d.HL.w, 0x8899u); EXPECT_EQ(d.DE.w, 0xAABBu); EXPECT_EQ(d.BC.w, 0xCCDDu);
    EXPECT_EQ(d.HL_.w, 0x1122u); EXPECT_EQ(d.DE_.w, 0x3344u); EXPECT_EQ(d.BC_.w, 0x5566u);
    EXPECT_EQ(d.IX.w, 0xDD00u); EXPECT_EQ(d.IY.w, 0xFD00u);
    EXPECT_EQ(d.I, 0x3F);
    EXPECT_EQ(d.IFF1, 1); EXPECT_EQ(d.IFF2, 1);
    EXPECT_EQ(d.IM, 1);
    EXPECT_EQ((d.rBase & 0x7F) | d.rBit7, 0x80 | ((0x1F + 2) & 0x7F));  // R + 2, as after RETN
    EXPECT_TRUE(n.owner.messages.empty());
}

TEST(sna_snapshot, load_header_rules) {
    struct Case {
        uint8_t interrupt, mode;
        int iff, im;
    };
    const Case cases[] = {{0x04, 3, 1, 2}, {0x00, 0, 0, 0}, {0xFB, 1, 0, 1}, {0x04, 0xFF, 1, 2}};
    for (const Case& c : cases) {
        MediaMachine m;
        Bytes f(49179, 0);
        f[19] = c.interrupt;
        f[25] = c.mode;
        f[23] = 0x00; f[24] = 0x80;          // SP 0x8000
        f[27 + 16384] = 0x78; f[27 + 16385] = 0x56;  // PC on the stack at 0x8000 (bank 2)
        m.fs.files[L"a.sna"] = f;
        m.machine.LoadSnapshot(L"a.sna");
        EXPECT_EQ(m.machine.IFF1, c.iff);
        EXPECT_EQ(m.machine.IFF2, c.iff);
        EXPECT_EQ(m.machine.IM, c.im);
        EXPECT_EQ(m.machine.PC.w, 0x5678u);
        EXPECT_EQ(m.machine.SP.w, 0x8002u);
    }
}

TEST(sna_snapshot, stack_in_rom_keeps_pc_and_sp) {
    MediaMachine m;
    m.machine.SP.w = 0x1000;
    m.machine.PC.w = 0xABCD;
    ASSERT_TRUE(m.machine.WriteSna(L"rom.sna"));
    EXPECT_EQ(m.machine.PC.w, 0xABCDu);
    EXPECT_EQ(m.machine.SP.w, 0x1000u);
}

TEST(sna_snapshot, failed_save_keeps_the_old_file) {
    struct Case {
        const char* what;
        void (*breakIt)(MemoryFileSystem&);
    };
    const Case cases[] = {
        {"cannot create", [](MemoryFileSystem& fs) { fs.failOpenWrite = true; }},
        {"disk full", [](MemoryFileSystem& fs) { fs.failWriteAfter = 20000; }},
        {"close fails", [](MemoryFileSystem& fs) { fs.failClose = true; }},
        {"rename fails", [](MemoryFileSystem& fs) { fs.failRename = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaMachine m;
        m.fs.files[L"old.sna"] = Bytes{1, 2, 3};
        m.machine.SP.w = 0x9000;
        m.machine.PC.w = 0x4321;
        c.breakIt(m.fs);
        EXPECT_FALSE(m.machine.WriteSna(L"old.sna"));
        EXPECT_EQ(m.fs.files[L"old.sna"], (Bytes{1, 2, 3}));
        EXPECT_FALSE(m.fs.Exists(L"old.sna.tmp"));
        EXPECT_EQ(m.machine.PC.w, 0x4321u);
        EXPECT_EQ(m.machine.SP.w, 0x9000u);
    }
}

// A 128K SNA file: the third block is the paged bank, then PC, the port byte, the TR-DOS byte and
// the other banks in ascending order.
Bytes Sna128(uint8_t port, bool longForm) {
    const int paged = port & 7;
    Bytes f(27, 0);
    f[23] = 0x00; f[24] = 0x60;  // SP
    f[19] = 0x04;
    f[25] = 1;
    auto bank = [](int b) { return Bytes(16384, static_cast<uint8_t>(0xA0 + b)); };
    Append(f, bank(5));
    Append(f, bank(2));
    Append(f, bank(paged));
    Append(f, {0x34, 0x12, port, 0});
    for (int b = 0; b < 8; ++b)
        if (b != 5 && b != 2 && b != paged) Append(f, bank(b));
    if (longForm) EXPECT_EQ(f.size(), 147487u); else EXPECT_EQ(f.size(), 131103u);
    return f;
}

TEST(sna_snapshot, sna_128k_loads_every_bank_and_the_paging) {
    for (uint8_t port : {uint8_t(0x1B), uint8_t(0x02), uint8_t(0x05)}) {
        SCOPED_TRACE(static_cast<int>(port));
        MediaMachine m;
        m.machine.is48K = 0;
        m.fs.files[L"big.sna"] = Sna128(port, (port & 7) == 2 || (port & 7) == 5);
        m.machine.LoadSnapshot(L"big.sna");
        EXPECT_TRUE(m.owner.messages.empty());
        for (int b = 0; b < 8; ++b) EXPECT_EQ(m.machine.ramBank[b][123], 0xA0 + b) << b;
        EXPECT_EQ(m.machine.PC.w, 0x1234u);  // not taken from the stack
        EXPECT_EQ(m.machine.SP.w, 0x6000u);
        EXPECT_EQ(m.machine.IFF1, 1);
        EXPECT_EQ(m.machine.ReadByte(0xC000), 0xA0 + (port & 7));
        EXPECT_EQ(m.machine.screenBank, (port & 8) ? m.machine.ramBank[7] : m.machine.ramBank[5]);
    }
}

TEST(sna_snapshot, sna_128k_restores_its_paging_on_a_locked_exact_machine) {
    MediaMachine m;
    m.machine.is48K = 0;
    m.machine.exactTiming = 1;
    m.machine.SetPaging(0x20);  // bank 0, locked
    m.fs.files[L"big.sna"] = Sna128(0x1E, false);
    m.machine.LoadSnapshot(L"big.sna");
    EXPECT_EQ(m.machine.ReadByte(0xC000), 0xA6);
    EXPECT_EQ(m.machine.screenBank, m.machine.ramBank[7]);
}

TEST(sna_snapshot, sna_128k_on_the_48k_model_asks_for_the_128k_rom) {
    MediaMachine m;
    m.machine.is48K = 1;
    m.fs.files[L"big.sna"] = Sna128(0x03, false);
    m.machine.LoadSnapshot(L"big.sna");
    ASSERT_EQ(m.owner.messages.size(), 1u);
    EXPECT_EQ(m.LastTitle(), L"Try running on 128k ROM");
    EXPECT_EQ(m.machine.ramBank[5][0], 0);
    EXPECT_EQ(m.machine.PC.w, 0u);
}

}  // namespace
}  // namespace krovel::test

namespace krovel::test {
namespace {

TEST(sna_snapshot, save_replaces_an_existing_file_on_disk) {
    const std::string path = std::string(KROVEL_TEST_TMP) + "/replace.sna";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("old", f);
        std::fclose(f);
    }
    PlainMachineOwner owner;  // the standard-library file system
    CSpectrumMachine machine(owner);
    ASSERT_TRUE(machine.WriteSna(WidePath(path)));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    EXPECT_EQ(std::ftell(f), 49179);
    std::fclose(f);
    EXPECT_EQ(std::fopen((path + ".tmp").c_str(), "rb"), nullptr);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace krovel::test

namespace krovel::test {
namespace {

TEST(sna_snapshot, border_byte_sets_the_beeper_level_when_sound_is_on) {
    for (auto [border, level] : {std::pair{0x10, 16}, std::pair{0x07, 0}}) {
        RecordingWaveDevice wave;
        MemoryFileSystem fs;
        PlainMachineOwner owner(&fs, &wave);
        CSpectrumMachine machine(owner);
        machine.soundEnabled = machine.OpenSound(0);
        ASSERT_TRUE(machine.soundEnabled);
        machine.BeeperEdge(0, 16 - level);
        Bytes f(49179, 0);
        f[26] = static_cast<uint8_t>(border);
        fs.files[L"b.sna"] = f;
        machine.LoadSnapshot(L"b.sna");
        EXPECT_EQ(machine.beeper.Level(), level) << border;
    }
}

}  // namespace
}  // namespace krovel::test
