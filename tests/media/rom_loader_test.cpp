// ROM images and snapshot opening: which images each model loads, the tape trap bytes, the
// missing-file boxes, and the choice between SNA and Z80 by size.
#include <gtest/gtest.h>

#include "core/media/rom_image.h"
#include "core/media/screen_file.h"
#include "media_fixture.h"

namespace krovel::test {
namespace {

struct RomMachine : MediaMachine {
    RomMachine() {
        fs.files[L"roms/spectrum.rom"] = Bytes(16384, 0x48);
        fs.files[L"roms/zx128_0.rom"] = Bytes(16384, 0xE0);
        fs.files[L"roms/zx128_1.rom"] = Bytes(16384, 0xB1);
    }
};

TEST(rom_loader, each_model_loads_its_images_with_the_tape_trap) {
    RomMachine m;
    CSpectrumMachine& c = m.machine;
    c.SetPaging(0x07);  // the map is reset by the load
    c.LoadRoms(false, L"roms");
    EXPECT_EQ(c.is48K, 1);
    EXPECT_EQ(c.ReadByte(0x0000), 0x48);
    EXPECT_EQ(c.ReadByte(0x056A), 0xED);
    EXPECT_EQ(c.ReadByte(0x056B), 0xFF);
    EXPECT_EQ(c.ReadByte(0x056C), 0x48);
    EXPECT_EQ(c.editorRom[0], 0x00);  // the editor slot keeps what it held
    EXPECT_EQ(c.readPage[3] + 0xC000, c.ramBank[0]);

    c.LoadRoms(true, L"roms/");
    EXPECT_EQ(c.is48K, 0);
    EXPECT_EQ(c.basicRom[0], 0xB1);
    EXPECT_EQ(c.basicRom[0x056A], 0xED);
    EXPECT_EQ(c.basicRom[0x056B], 0xFF);
    EXPECT_EQ(c.editorRom[0x056A], 0xE0);  // no trap in the editor ROM
    EXPECT_EQ(c.ReadByte(0x0000), 0xB1);   // the BASIC ROM is paged in after the load
    EXPECT_TRUE(m.owner.messages.empty());
    EXPECT_NE(c.tapeReader, nullptr);
}

TEST(rom_loader, short_image_leaves_the_rest_of_the_slot) {
    RomMachine m;
    m.fs.files[L"roms/spectrum.rom"] = Bytes(100, 0x33);
    std::fill(m.machine.basicRom, m.machine.basicRom + 16384, 0x77);
    m.machine.LoadRoms(false, L"roms");
    EXPECT_EQ(m.machine.basicRom[99], 0x33);
    EXPECT_EQ(m.machine.basicRom[100], 0x77);
    EXPECT_EQ(m.machine.basicRom[0x056A], 0xED);
}

// An image shorter than the slot is no ROM: the message names it and the machine restarts; a full
// image (or a longer one, of which the first 16 KB count) loads without one.
TEST(rom_loader, empty_or_short_images_show_their_path) {
    struct Case {
        size_t size;
        bool accepted;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{16383, false}, Case{16384, true}, Case{32768, true}}) {
        RomMachine m;
        m.fs.files[L"roms/spectrum.rom"] = Bytes(c.size, 0x3C);
        m.machine.ramBank[2][9] = 0x12;
        m.machine.PC.w = 0x8000;
        EXPECT_EQ(m.machine.LoadRom(m.machine.basicRom, L"roms/spectrum.rom"), c.accepted) << c.size;
        if (c.accepted) {
            EXPECT_TRUE(m.owner.messages.empty()) << c.size;
            EXPECT_EQ(m.machine.basicRom[16383], 0x3C) << c.size;
        } else {
            ASSERT_EQ(m.owner.messages.size(), 1u) << c.size;
            EXPECT_EQ(m.LastTitle(), L"Could not load ROM file");
            EXPECT_EQ(m.LastText(), L"roms/spectrum.rom");
            EXPECT_EQ(m.machine.ramBank[2][9], 0) << c.size;
            EXPECT_EQ(m.machine.PC.w, 0u) << c.size;
        }
    }
}

// The readers alone: a ROM is its first 16 KB, refused when shorter; a screen is its first 6912
// bytes, however many there are.
TEST(rom_loader, readers_take_the_first_bytes_of_the_file) {
    struct Case {
        size_t size;
        size_t romBytes;
        bool romRefused;
        size_t screenBytes;
    };
    const Case cases[] = {
        {0, 0, true, 0},
        {100, 100, true, 100},
        {6912, 6912, true, 6912},
        {16383, 16383, true, 6912},
        {16384, 16384, false, 6912},
        {40000, 16384, false, 6912},
    };
    for (const Case& c : cases) {
        Bytes file(c.size);
        for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(i * 7);
        const Parsed<RomImage> rom = ParseRom(file);
        EXPECT_EQ(rom.value.bytes, Bytes(file.begin(), file.begin() + ptrdiff_t(c.romBytes))) << c.size;
        EXPECT_EQ(rom.error == FileError::RomUnreadable, c.romRefused) << c.size;
        EXPECT_EQ(rom.ok(), !c.romRefused) << c.size;
        const Parsed<ScreenImage> screen = ParseScreen(file);
        EXPECT_TRUE(screen.ok());
        EXPECT_EQ(screen.value.bytes, Bytes(file.begin(), file.begin() + ptrdiff_t(c.screenBytes))) << c.size;
    }
}

TEST(rom_loader, missing_image_shows_its_path_and_resets) {
    RomMachine m;
    m.fs.files.erase(L"roms/spectrum.rom");
    m.machine.ramBank[5][0] = 0x12;
    m.machine.PC.w = 0x8000;
    m.machine.LoadRoms(false, L"roms");
    ASSERT_EQ(m.owner.messages.size(), 1u);
    EXPECT_EQ(m.LastTitle(), L"Could not load ROM file");
    EXPECT_EQ(m.LastText(), L"roms/spectrum.rom");
    EXPECT_EQ(m.machine.ramBank[5][0], 0);
    EXPECT_EQ(m.machine.PC.w, 0u);
}

TEST(snapshot_loader, size_decides_between_sna_and_z80) {
    RomMachine m;
    // 49179 bytes named .z80: an SNA, PC popped from the stack at 0x4000.
    Bytes sna(49179, 0);
    sna[27] = 0x21;
    sna[28] = 0x43;
    sna[23] = 0x00;
    sna[24] = 0x40;
    m.fs.files[L"a.z80"] = sna;
    m.machine.keyRows[3] = 0x00;
    m.machine.LoadSnapshot(L"a.z80");
    EXPECT_EQ(m.machine.PC.w, 0x4321u);
    EXPECT_EQ(m.machine.keyRows[3], 0xFF);  // keys released after the load

    // 49182 bytes named .sna: a version 1 Z80 file (PC from its header).
    Bytes z80 = Z80Header(0x9876, 0);
    z80.resize(49182, 0);
    m.fs.files[L"a.sna"] = z80;
    m.machine.LoadSnapshot(L"a.sna");
    EXPECT_EQ(m.machine.PC.w, 0x9876u);
    EXPECT_TRUE(m.owner.messages.empty());

    // 49180 bytes named .sna: read as Z80 too, whose 48 KB image it cannot hold.
    z80.resize(49180);
    m.fs.files[L"a.sna"] = z80;
    m.machine.LoadSnapshot(L"a.sna");
    EXPECT_EQ(m.LastTitle(), L"Not a valid Z80 file");
    EXPECT_EQ(m.machine.PC.w, 0u);
}

// Files that are no snapshot of either kind, opened by their size as Z80: each gets a message and
// leaves a cleared, reset machine instead of a machine of garbage.
TEST(snapshot_loader, truncated_and_foreign_files_are_refused) {
    Bytes truncatedSna(49178, 0x00);
    truncatedSna[1] = 0x34;
    truncatedSna[6] = 0x12;
    truncatedSna[7] = 0x56;  // the start of a real header
    truncatedSna[23] = 0x00;
    truncatedSna[24] = 0x80;
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    png.resize(3000, 0x42);
    Bytes text(5000, 'x');
    for (const auto& [what, file] :
         {std::pair<const char*, Bytes>{"truncated SNA", truncatedSna}, std::pair<const char*, Bytes>{"picture", png},
          std::pair<const char*, Bytes>{"text", text}}) {
        RomMachine m;
        m.machine.LoadRoms(false, L"roms");
        m.fs.files[L"odd.sna"] = file;
        m.machine.ramBank[1][3] = 0x77;
        m.machine.ramBank[5][3] = 0x77;
        EXPECT_FALSE(m.machine.LoadSnapshot(L"odd.sna")) << what;
        ASSERT_EQ(m.owner.messages.size(), 1u) << what;
        EXPECT_EQ(m.LastTitle(), L"Not a valid Z80 file") << what;
        EXPECT_EQ(m.machine.PC.w, 0u) << what;
        EXPECT_EQ(m.machine.ramBank[1][3], 0) << what;
        EXPECT_EQ(m.machine.ramBank[5][3], 0) << what;
    }
}

// A snapshot that names only some banks leaves the others empty, not as the last program left them.
TEST(snapshot_loader, banks_the_file_does_not_hold_are_cleared) {
    RomMachine m;
    m.machine.LoadRoms(true, L"roms");
    Bytes sna(49179, 0x11);
    sna[23] = 0x00;
    sna[24] = 0x80;
    m.fs.files[L"small.sna"] = sna;
    for (int bank : {1, 3, 4, 6, 7}) m.machine.ramBank[bank][100] = 0x99;
    ASSERT_TRUE(m.machine.LoadSnapshot(L"small.sna"));
    EXPECT_TRUE(m.owner.messages.empty());
    for (int bank : {1, 3, 4, 6, 7}) EXPECT_EQ(m.machine.ramBank[bank][100], 0) << bank;
    EXPECT_EQ(m.machine.ramBank[0][100], 0x11);
}

TEST(snapshot_loader, missing_file_shows_could_not_load_file) {
    RomMachine m;
    m.machine.ramBank[2][7] = 5;
    m.machine.LoadSnapshot(L"nothing.sna");
    ASSERT_EQ(m.owner.messages.size(), 1u);
    EXPECT_EQ(m.LastTitle(), L"Could not load file");
    EXPECT_EQ(m.LastText(), L"Spectrum Emulator");
    EXPECT_EQ(m.machine.ramBank[2][7], 0);
}

}  // namespace
}  // namespace krovel::test
