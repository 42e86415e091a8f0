// The Z80 snapshot reader: header fields, version 1 images, version 2/3 pages on both models,
// and every error box with the cleared, reset machine that follows it.
#include <gtest/gtest.h>

#include "media_fixture.h"

namespace krovel::test {
namespace {

bool LoadZ80(MediaMachine& m, const Bytes& file) {
    m.fs.files[L"s.z80"] = file;
    auto f = m.fs.Open(L"s.z80", FileMode::Read);
    return m.machine.LoadZ80(*f, static_cast<int64_t>(file.size()));
}

Bytes Plain48K() {
    Bytes mem(3 * 16384);
    for (size_t i = 0; i < mem.size(); ++i) mem[i] = static_cast<uint8_t>(i / 16384 + 1);  // 1, 2, 3
    return mem;
}

TEST(z80_snapshot, header_fields_and_plain_version1_image) {
    MediaMachine m;
    Bytes file = Z80Header(0x8765, 0x00);
    Append(file, Plain48K());
    ASSERT_TRUE(LoadZ80(m, file));
    CSpectrumMachine& c = m.machine;
    EXPECT_EQ(c.A, 0x12);
    EXPECT_EQ(c.GetF(), 0xC5);
    EXPECT_EQ(c.BC.w, 0x1234u);
    EXPECT_EQ(c.HL.w, 0x5678u);
    EXPECT_EQ(c.PC.w, 0x8765u);
    EXPECT_EQ(c.SP.w, 0x8000u);
    EXPECT_EQ(c.I, 0x3F);
    EXPECT_EQ(c.rBase, 0x15);
    EXPECT_EQ(c.rBit7, 0);
    EXPECT_EQ(c.DE.w, 0x9ABCu);
    EXPECT_EQ(c.BC_.w, 0x2211u);
    EXPECT_EQ(c.DE_.w, 0x4433u);
    EXPECT_EQ(c.HL_.w, 0x6655u);
    EXPECT_EQ(c.A_, 0x77);
    c.SwapFlags();
    EXPECT_EQ(c.GetF(), 0x28);
    c.SwapFlags();
    EXPECT_EQ(c.IY.w, 0xFD01u);
    EXPECT_EQ(c.IX.w, 0xDD02u);
    EXPECT_EQ(c.IFF1, 1);  // 0x05
    EXPECT_EQ(c.IFF2, 0);
    EXPECT_EQ(c.IM, 2);  // mode byte 0x43
    EXPECT_EQ(c.ReadByte(0x4000), 1);
    EXPECT_EQ(c.ReadByte(0x8000), 2);
    EXPECT_EQ(c.ReadByte(0xFFFF), 3);
    EXPECT_TRUE(m.owner.messages.empty());
}

TEST(z80_snapshot, flag_byte_ff_counts_as_one) {
    MediaMachine m;
    Bytes file = Z80Header(0x8765, 0xFF);
    Append(file, Plain48K());
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(m.machine.rBit7, 0x80);
    EXPECT_EQ(m.machine.rBase, 0x95);
    EXPECT_EQ(m.machine.ReadByte(0x4000), 1);  // read uncompressed
}

TEST(z80_snapshot, compressed_version1_image) {
    MediaMachine m;
    Bytes file = Z80Header(0x8765, 0x20);
    Append(file, {0x41, 0xED, 0xED, 0x03, 0x42, 0xED, 0x43});
    ASSERT_TRUE(LoadZ80(m, file));
    const Bytes expected = {0x41, 0x42, 0x42, 0x42, 0xED, 0x43, 0x00};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(m.machine.ReadByte(0x4000 + i), expected[i]) << i;
}

// A 48K version 2 file (mode 0) fills banks 5, 2 and 0 on either model.
TEST(z80_snapshot, version2_48k_pages_fill_the_48k_map_on_both_models) {
    for (int is48K : {1, 0}) {
        SCOPED_TRACE(is48K ? "48K model" : "128K model");
        MediaMachine m;
        m.machine.is48K = is48K;
        Bytes file = Z80Extended(23, 0);
        Append(file, Z80Block(8, FilledPage(0x55)));
        Append(file, Z80Block(4, FilledPage(0x44)));
        Append(file, Z80Block(5, FilledPage(0x50)));
        ASSERT_TRUE(LoadZ80(m, file));
        EXPECT_EQ(m.machine.PC.w, 0x8123u);
        EXPECT_EQ(m.machine.ramBank[5][0], 0x55);
        EXPECT_EQ(m.machine.ramBank[2][16383], 0x44);
        EXPECT_EQ(m.machine.ramBank[0][100], 0x50);
        EXPECT_EQ(m.machine.ramBank[1][0], 0x00);
        EXPECT_TRUE(m.owner.messages.empty());
    }
}

TEST(z80_snapshot, version3_128k_pages_fill_all_banks_and_restore_the_paging) {
    MediaMachine m;
    m.machine.is48K = 0;
    Bytes file = Z80Extended(54, 4, 0x1B);  // bank 3 at 0xC000, screen in bank 7, BASIC ROM
    for (uint8_t page = 3; page <= 10; ++page) Append(file, Z80Block(page, FilledPage(0xB0 + page - 3)));
    ASSERT_TRUE(LoadZ80(m, file));
    for (int bank = 0; bank < 8; ++bank) EXPECT_EQ(m.machine.ramBank[bank][8000], 0xB0 + bank) << bank;
    EXPECT_EQ(m.machine.ReadByte(0xC000), 0xB3);
    EXPECT_EQ(m.machine.screenBank, m.machine.ramBank[7]);
    EXPECT_EQ(m.machine.ReadByte(0x0000), m.machine.basicRom[0]);
}

TEST(z80_snapshot, raw_block_of_length_ffff_is_16k_stored_bytes) {
    MediaMachine m;
    m.machine.is48K = 1;
    Bytes raw(16384);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<uint8_t>(i ^ 0xED);
    Bytes file = Z80Extended(54, 0);
    Append(file, Z80Block(8, raw, 0xFFFF));
    Append(file, Z80Block(4, FilledPage(0x44)));
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(Bytes(m.machine.ramBank[5], m.machine.ramBank[5] + 16384), raw);
    EXPECT_EQ(m.machine.ramBank[2][0], 0x44);  // the next block follows the raw one
}

TEST(z80_snapshot, truncated_blocks_load_what_is_there_without_a_message) {
    MediaMachine m;
    m.machine.is48K = 1;
    Bytes file = Z80Extended(23, 0);
    Append(file, Z80Block(8, {0x01, 0x02, 0x03}, 5000));  // claims 5000 bytes
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(m.machine.ramBank[5][2], 0x03);
    file.resize(file.size() - 4);  // block header cut inside
    EXPECT_TRUE(LoadZ80(m, file));
    EXPECT_TRUE(m.owner.messages.empty());
}

TEST(z80_snapshot, errors_show_their_box_and_clear_the_machine) {
    struct Case {
        const char* what;
        Bytes file;
        int is48K;
        const wchar_t* title;
        const wchar_t* text;
    };
    Bytes overrun = Z80Extended(23, 0);
    Bytes tooMuch = FilledPage(0x66);
    tooMuch.push_back(0x01);
    Append(overrun, Z80Block(8, tooMuch));
    Bytes page128On48 = Z80Extended(54, 4);
    Append(page128On48, Z80Block(8, FilledPage(1)));
    Append(page128On48, Z80Block(3, FilledPage(2)));
    Bytes badPage = Z80Extended(23, 3);
    Append(badPage, Z80Block(11, FilledPage(1)));
    Bytes shortExtension = Z80Extended(54, 0);
    shortExtension.resize(30 + 2 + 20);

    const Case cases[] = {
        {"extension length 55", Z80Extended(55, 0), 1, L"Unknown version", L"Z80 extension error"},
        {"SamRam in version 2", Z80Extended(23, 2), 1, L"SAM RAM not supported", L"Spectrum Emulator"},
        {"SamRam in version 3", Z80Extended(54, 2), 0, L"SAM RAM not supported", L"Spectrum Emulator"},
        {"SamRam in long version 3", Z80Extended(58, 2), 0, L"SAM RAM not supported", L"Spectrum Emulator"},
        {"mode 5 in version 2", Z80Extended(23, 5), 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"mode 7 in version 3", Z80Extended(54, 7), 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"mode 8 in long version 3", Z80Extended(58, 8), 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"128K page on the 48K model", page128On48, 1, L"Try running on 128k ROM", L"Z80 page out of range"},
        {"page 11 on the 128K model", badPage, 0, L"Try running on 128k ROM", L"Z80 page out of range"},
        {"page overrun", overrun, 1, L"Memory page overrun", L"Z80 error:"},
        {"file shorter than its header", Bytes(29, 0), 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"extension length missing", Z80Header(0, 0), 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"extension cut short", shortExtension, 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaMachine m;
        m.machine.is48K = c.is48K;
        m.machine.ramBank[7][5] = 0x99;
        EXPECT_FALSE(LoadZ80(m, c.file));
        ASSERT_EQ(m.owner.messages.size(), 1u);
        EXPECT_EQ(m.LastTitle(), c.title);
        EXPECT_EQ(m.LastText(), c.text);
        EXPECT_EQ(m.machine.ramBank[7][5], 0);  // memory cleared
        EXPECT_EQ(m.machine.ramBank[5][0], 0);
        EXPECT_EQ(m.machine.PC.w, 0u);          // and reset
        EXPECT_EQ(m.machine.SP.w, 0u);
    }
    // The overrun wrote nothing past its page before the memory was cleared: checked in
    // z80_compression; here the first 128K page on the 48K model stops the load at once.
}

TEST(z80_snapshot, mode3_of_version3_is_a_48k_snapshot) {
    MediaMachine m;
    m.machine.is48K = 1;
    Bytes file = Z80Extended(54, 3);
    Append(file, Z80Block(8, FilledPage(0x58)));
    Append(file, Z80Block(4, FilledPage(0x48)));
    Append(file, Z80Block(5, FilledPage(0x50)));
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(m.machine.ramBank[5][0], 0x58);
    EXPECT_EQ(m.machine.ramBank[0][0], 0x50);
}

}  // namespace
}  // namespace krovel::test

namespace krovel::test {
namespace {

TEST(z80_snapshot, sound_chip_registers_are_restored_on_the_128k_only) {
    // Header offsets 38 (the selected register) and 39 to 54 (the registers) sit at 6 and 7 on
    // in the extension, in both version 2 and version 3 files.
    for (uint16_t n : {uint16_t(23), uint16_t(54)}) {
        for (int is48K : {0, 1}) {
            SCOPED_TRACE(std::to_string(n) + (is48K ? " on the 48K" : " on the 128K"));
            MediaMachine m;
            m.machine.is48K = is48K;
            m.machine.Reset();
            // A 128K snapshot on the 128K, a 48K one on the 48K: both load without a message.
            Bytes file = Z80Extended(n, is48K ? 0 : n == 23 ? 3 : 4);
            const size_t ext = 32;
            file[ext + 6] = 13;
            for (int r = 0; r < 16; ++r) file[ext + 7 + r] = uint8_t(0xF0 + r);
            if (is48K) {
                for (uint8_t page : {8, 4, 5}) Append(file, Z80Block(page, FilledPage(0)));
            } else {
                for (uint8_t page = 3; page <= 10; ++page) Append(file, Z80Block(page, FilledPage(0)));
            }
            ASSERT_TRUE(LoadZ80(m, file));
            EXPECT_TRUE(m.owner.messages.empty());
            const Ay38912& ay = m.machine.beeper.ay;
            if (is48K) {
                EXPECT_EQ(ay.Register(0), 0);
                EXPECT_EQ(ay.Register(8), 0);
                continue;
            }
            EXPECT_EQ(ay.Selected(), 13);
            EXPECT_EQ(ay.Register(0), 0xF0);
            EXPECT_EQ(ay.Register(1), 0x01);  // coarse tone period: 4 bits
            EXPECT_EQ(ay.Register(8), 0x18);  // volume: 5 bits
            EXPECT_EQ(ay.Register(15), 0xFF);
            EXPECT_EQ(m.machine.ReadPort(0xFFFD), 0x0D);  // the shape register, read back
        }
    }
}

}  // namespace
}  // namespace krovel::test
