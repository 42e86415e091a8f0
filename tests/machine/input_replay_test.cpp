// Replay of ZRC recordings: the file's header and entries, the read positions of the ports, the
// end of a replay, and files that must not load.
#include "tests/machine/machine_fixture.h"
#include "core/media/memory_file_system.h"

namespace krovel::test {
namespace {

// A ZRC file: header, UTF-16 snapshot path, entries, and optional stray bytes at the end.
std::vector<uint8_t> Zrc(std::vector<uint32_t> entries, std::wstring path = L"", uint8_t model = 1,
                         std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> f = {'S', 'P', 0, 0, 0, 0, 0, 0, 'd', model, uint8_t(!path.empty()),
                              uint8_t(path.size() * 2)};
    for (wchar_t c : path) {
        f.push_back(uint8_t(c));
        f.push_back(uint8_t(c >> 8));
    }
    for (uint32_t e : entries) {
        for (int b = 0; b < 4; ++b) f.push_back(uint8_t(e >> (8 * b)));
    }
    f.insert(f.end(), tail.begin(), tail.end());
    return f;
}

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() : owner(&files), machine(std::make_unique<CSpectrumMachine>(owner)) {}
    bool Load(std::vector<uint8_t> file) {
        files.files[L"run.zrc"] = std::move(file);
        return machine->LoadRecording(L"run.zrc");
    }
    uint8_t Keyboard(uint8_t high = 0xFE) { return machine->ReadPort(uint16_t(high << 8 | 0xFE)); }
    uint8_t Joystick() { return machine->ReadPort(0x001F); }

    MemoryFileSystem files;
    PlainMachineOwner owner;
    std::unique_ptr<CSpectrumMachine> machine;
};

TEST_F(ReplayTest, replay_first_entry_sets_the_first_read) {
    ASSERT_TRUE(Load(Zrc({0x1FF}, L"game.z80", 0)));
    EXPECT_EQ(machine->replay.modelFlag, 0);
    EXPECT_EQ(machine->replay.hasSnapshot, 1);
    EXPECT_EQ(machine->replay.snapshotPath, L"game.z80");
    EXPECT_EQ(Joystick(), 0xFF);  // any position: here the joystick's
    // The only entry is used up: the replay ends, keys are released and the machine pauses.
    EXPECT_FALSE(machine->replay.IsRunning());
    EXPECT_EQ(machine->paused, 1);
}

TEST_F(ReplayTest, replay_values_hold_per_position_until_changed) {
    ASSERT_TRUE(Load(Zrc({0x101, 0x301})));
    owner.kempstonBits = 0x1F;
    machine->PressKey(zxkey::A);  // the live keyboard is not seen during a replay
    EXPECT_EQ(Keyboard(0xFD), 0x01);  // read 1 sets position 0xFD
    EXPECT_EQ(Joystick(), 0x00);      // read 2: position 256 was never set
    EXPECT_EQ(machine->ReadPort(0x00FF), 0xFF);  // not replayed and not counted
    EXPECT_EQ(machine->paused, 0);
    EXPECT_EQ(Keyboard(0x7F), 0x01);  // read 3 sets position 0x7F and ends the replay
    EXPECT_EQ(machine->paused, 1);
    EXPECT_FALSE(machine->replay.IsRunning());
    // Afterwards the live state answers again, from released keys.
    EXPECT_EQ(owner.kempstonBits, 0u);
    EXPECT_EQ(Keyboard(0xFD), 0xFF);
}

TEST_F(ReplayTest, replay_unset_positions_read_zero_and_keep_earlier_values) {
    ASSERT_TRUE(Load(Zrc({0x1AA, 0x455, 0x500})));
    EXPECT_EQ(Keyboard(0xFE), 0xAA);
    EXPECT_EQ(Keyboard(0xFB), 0x00);
    EXPECT_EQ(Keyboard(0xFE), 0xAA);
    EXPECT_EQ(Keyboard(0xFB), 0x55);
    EXPECT_EQ(Keyboard(0xFE), 0x00);
    EXPECT_EQ(machine->paused, 1);
}

TEST_F(ReplayTest, replay_passed_entry_never_ends) {
    ASSERT_TRUE(Load(Zrc({0x201, 0x102})));
    for (int i = 0; i < 20; ++i) {
        Joystick();
    }
    EXPECT_EQ(Joystick(), 0x01);
    EXPECT_TRUE(machine->replay.IsRunning());
    EXPECT_EQ(machine->paused, 0);
}

TEST_F(ReplayTest, replay_stray_tail_bytes_are_ignored) {
    ASSERT_TRUE(Load(Zrc({0x10F, 0x20E}, L"", 1, {0x00, 0x03, 0x00})));
    EXPECT_EQ(machine->replay.EntriesLeft(), 2u);
    EXPECT_EQ(Joystick(), 0x0F);
    EXPECT_EQ(Joystick(), 0x0E);
    EXPECT_FALSE(machine->replay.IsRunning());
}

TEST_F(ReplayTest, replay_bad_files_do_not_load) {
    std::vector<uint8_t> badMagic = Zrc({0x101});
    badMagic[8] = 'e';
    std::vector<uint8_t> badS = Zrc({0x101});
    badS[0] = 's';
    std::vector<uint8_t> shortPath = Zrc({});
    shortPath[11] = 20;  // a path longer than the file
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"no entries", Zrc({})},
        {"no whole entry", Zrc({}, L"", 1, {0x01, 0x01, 0x00})},
        {"path but no entries", Zrc({}, L"x.sna")},
        {"header byte 8", badMagic},
        {"header byte 0", badS},
        {"short header", {'S', 'P', 0, 0, 0, 0, 0, 0, 'd'}},
        {"truncated path", shortPath},
        {"empty file", {}},
    };
    for (const auto& [what, data] : cases) {
        EXPECT_FALSE(Load(data)) << what;
        EXPECT_FALSE(machine->replay.IsRunning()) << what;
        EXPECT_TRUE(machine->replay.snapshotPath.empty()) << what;
    }
    EXPECT_FALSE(machine->LoadRecording(L"missing.zrc"));
    files.failLength = true;
    EXPECT_FALSE(Load(Zrc({0x101})));
}

TEST_F(ReplayTest, replay_loading_another_recording_discards_the_running_one) {
    ASSERT_TRUE(Load(Zrc({0x111, 0x222})));
    EXPECT_EQ(Joystick(), 0x11);
    machine->PressKey(zxkey::Q);
    ASSERT_TRUE(Load(Zrc({0x133, 0x244})));
    EXPECT_EQ(machine->keyRows[2], 0xFF);  // the running replay's end released the keys
    EXPECT_EQ(Joystick(), 0x33);           // counting starts again
    // Discarding when nothing runs leaves the keys alone.
    machine->DiscardRecording();
    machine->PressKey(zxkey::Q);
    machine->DiscardRecording();
    EXPECT_EQ(machine->keyRows[2], 0xFE);
}

}  // namespace
}  // namespace krovel::test
