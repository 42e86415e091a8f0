// The Z80 snapshot reader: header fields, version 1 images, version 2/3 pages on both models,
// and every error box with the cleared, reset machine that follows it.
#include <gtest/gtest.h>

#include "core/media/snapshot_image.h"
#include "media_fixture.h"

namespace krovel::test {
namespace {

bool LoadZ80(MediaMachine& m, const Bytes& file) {
    return ApplyOrReport(m.machine, ParseZ80(file, m.machine.is48K != 0));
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
    Append(file, FilledPage(0x07, 3 * 16384 - 6));  // the rest of the 48 KB, up to 0xFFFF
    Append(file, {0x00, 0xED, 0xED, 0x00});         // the end marker
    ASSERT_TRUE(LoadZ80(m, file));
    const Bytes expected = {0x41, 0x42, 0x42, 0x42, 0xED, 0x43, 0x07};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(m.machine.ReadByte(0x4000 + i), expected[i]) << i;
    EXPECT_EQ(m.machine.ReadByte(0xFFFF), 0x07);
    EXPECT_TRUE(m.owner.messages.empty());
}

// Bit 7 of R is the flag byte's bit 0, whatever bit 7 of the R byte says; bits 1-3 are the border.
TEST(z80_snapshot, r_bit7_and_border_come_from_the_flag_byte) {
    struct Case {
        uint8_t r, flags;
        int rValue, rBit7, border;
    };
    const Case cases[] = {
        {0x95, 0x00, 0x15, 0x00, 0},
        {0x15, 0x01, 0x95, 0x80, 0},
        {0x95, 0x0B, 0x95, 0x80, 5},
        {0x7F, 0x0E, 0x7F, 0x00, 7},
    };
    for (const Case& c : cases) {
        MediaMachine m;
        Bytes file = Z80Header(0x8765, c.flags);
        file[11] = c.r;
        Append(file, Plain48K());
        ASSERT_TRUE(LoadZ80(m, file));
        EXPECT_EQ(m.machine.rBase, c.rValue) << int(c.r) << " " << int(c.flags);
        EXPECT_EQ(m.machine.rBit7, c.rBit7) << int(c.r) << " " << int(c.flags);
        EXPECT_EQ(m.machine.borderColour, c.border) << int(c.flags);
    }
}

// Extension length 55 is version 3 with one more byte (port 0x1FFD), which is ignored.
TEST(z80_snapshot, version3_with_extension_length_55_loads) {
    MediaMachine m;
    m.machine.is48K = 0;
    Bytes file = Z80Extended(55, 4, 0x11);
    for (uint8_t page = 3; page <= 10; ++page) Append(file, Z80Block(page, FilledPage(0xC0 + page - 3)));
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_TRUE(m.owner.messages.empty());
    EXPECT_EQ(m.machine.PC.w, 0x8123u);
    for (int bank = 0; bank < 8; ++bank) EXPECT_EQ(m.machine.ramBank[bank][1], 0xC0 + bank) << bank;
    EXPECT_EQ(m.machine.ReadByte(0xC000), 0xC1);
}

// A 48K snapshot leaves the ROM that LoadRoms paged in, also on the 128K model, whatever
// port 0x7FFD byte the file carries.
TEST(z80_snapshot, a_48k_snapshot_on_the_128k_model_keeps_the_basic_rom) {
    MediaMachine m;
    m.machine.is48K = 0;
    m.machine.basicRom[1] = 0xB1;
    m.machine.editorRom[1] = 0xE1;
    Bytes file = Z80Extended(54, 0, 0x07);
    Append(file, Z80Block(8, FilledPage(0x55)));
    Append(file, Z80Block(4, FilledPage(0x44)));
    Append(file, Z80Block(5, FilledPage(0x50)));
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(m.machine.ReadByte(0x0001), 0xB1);
    EXPECT_EQ(m.machine.ReadByte(0x8000), 0x44);
    EXPECT_EQ(m.machine.ReadByte(0xC000), 0x50);  // the 48K map: bank 0, not the file's bank 7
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
    Append(file, Z80Block(5, FilledPage(0x50)));
    ASSERT_TRUE(LoadZ80(m, file));
    EXPECT_EQ(Bytes(m.machine.ramBank[5], m.machine.ramBank[5] + 16384), raw);
    EXPECT_EQ(m.machine.ramBank[2][0], 0x44);  // the next block follows the raw one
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
    // Files whose image does not hold together.
    Bytes shortV1 = Z80Header(0x8765, 0x00);
    Append(shortV1, Plain48K());
    shortV1.pop_back();
    Bytes shortCompressedV1 = Z80Header(0x8765, 0x20);
    Append(shortCompressedV1, FilledPage(0x07, 3 * 16384 - 1));
    Bytes claimsMore = Z80Extended(23, 0);
    Append(claimsMore, Z80Block(8, {0x01, 0x02, 0x03}, 5000));  // claims 5000 bytes
    Bytes headerCut = Z80Extended(23, 0);
    Append(headerCut, Z80Block(8, FilledPage(1)));
    Append(headerCut, Z80Block(4, FilledPage(2)));
    Append(headerCut, {0x04, 0x00});  // the third block's header cut inside
    Bytes shortPage = Z80Extended(23, 0);
    Append(shortPage, Z80Block(8, FilledPage(1, 16383)));
    Append(shortPage, Z80Block(4, FilledPage(2)));
    Append(shortPage, Z80Block(5, FilledPage(3)));
    Bytes samePageTwice = Z80Extended(23, 0);
    Append(samePageTwice, Z80Block(8, FilledPage(1)));
    Append(samePageTwice, Z80Block(8, FilledPage(2)));
    Append(samePageTwice, Z80Block(5, FilledPage(3)));
    Bytes missing128KPage = Z80Extended(54, 4);
    for (uint8_t page = 3; page <= 9; ++page) Append(missing128KPage, Z80Block(page, FilledPage(page)));
    Bytes shortRawPage = Z80Extended(54, 0);
    Append(shortRawPage, Z80Block(8, Bytes(16000, 1), 0xFFFF));
    Bytes text(3000, 'a');

    const Case cases[] = {
        {"extension length 56", Z80Extended(56, 0), 1, L"Unknown version", L"Z80 extension error"},
        {"extension length 22", Z80Extended(22, 0), 1, L"Unknown version", L"Z80 extension error"},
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
        {"version 1 image a byte short", shortV1, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"compressed version 1 image a byte short", shortCompressedV1, 1, L"Not a valid Z80 file",
         L"Spectrum Emulator"},
        {"block longer than the file", claimsMore, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"block header cut", headerCut, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"page a byte short", shortPage, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"a page twice, one missing", samePageTwice, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"128K snapshot without page 10", missing128KPage, 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"raw page cut short", shortRawPage, 1, L"Not a valid Z80 file", L"Spectrum Emulator"},
        {"a text file", text, 0, L"Not a valid Z80 file", L"Spectrum Emulator"},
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
        EXPECT_EQ(m.machine.PC.w, 0u);  // and reset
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
