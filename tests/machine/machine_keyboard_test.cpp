// Host keys to the Spectrum matrix: the translation table with its modifier combinations, the
// release rule, CursorMap, the Kempston options and the pause rule of the key-down handler.
#include <initializer_list>
#include <string>

#include "tests/machine/machine_fixture.h"

namespace krovel::test {
namespace {

using namespace zxkey;

enum Mods { kNone = 0, kShift = 1, kCtrl = 2, kCaps = 4, kAlt = 8 };

class KeyboardTest : public MachineTest {
protected:
    void Hold(int mods) {
        owner.shift = mods & kShift;
        owner.control = mods & kCtrl;
        owner.caps = mods & kCaps;
        owner.alt = mods & kAlt;
    }
    // The eight rows with exactly these keys down.
    static std::vector<int32_t> Rows(std::initializer_list<SpectrumKey> keys) {
        std::vector<int32_t> rows(8, 0xFF);
        for (SpectrumKey k : keys) {
            rows[k.row] &= ~(1 << k.bit);
        }
        return rows;
    }
    std::vector<int32_t> Matrix() const { return std::vector<int32_t>(machine->keyRows, machine->keyRows + 8); }
};

struct KeyCase {
    int mods;
    int code;
    std::vector<SpectrumKey> pressed;  // empty: nothing changes
    int handled;
};

std::string Describe(const KeyCase& c) {
    return "mods " + std::to_string(c.mods) + " code 0x" + [](int v) {
        char b[8];
        snprintf(b, sizeof b, "%02X", v);
        return std::string(b);
    }(c.code);
}

// The joystick is on with every fire and arrow option off, so arrows are cursor keys.
TEST_F(KeyboardTest, keyboard_translation_table) {
    owner.keys.allowKempston = true;
    const SpectrumKey kCS = CapsShift, kSS = SymbolShift;
    const KeyCase cases[] = {
        // letters
        {kNone, 'A', {A}, 1},
        {kNone, 'O', {O}, 1},
        {kShift, 'A', {kCS, A}, 1},
        {kCtrl, 'A', {kSS, A}, 1},
        {kShift | kCtrl, 'A', {kCS, kSS, A}, 1},
        {kCaps, 'Z', {Z}, 1},
        // digits alone, with Caps, and with Shift and Ctrl together
        {kNone, '0', {K0}, 1},
        {kNone, '7', {K7}, 1},
        {kCaps, '5', {kCS, K5}, 1},
        {kShift | kCtrl, '3', {kSS, K3}, 1},
        // shifted-digit table
        {kShift, '1', {kSS, K1}, 1},
        {kShift, '2', {kSS, P}, 1},
        {kShift, '3', {kSS, X}, 1},
        {kShift, '4', {kSS, K4}, 1},
        {kShift, '5', {kSS, K5}, 1},
        {kShift, '6', {kSS, H}, 1},
        {kShift, '7', {kSS, K6}, 1},
        {kShift, '8', {kSS, B}, 1},
        {kShift, '9', {kSS, K8}, 1},
        {kShift, '0', {kSS, K9}, 1},
        {kShift | kCaps, '2', {kCS, kSS, P}, 1},
        // control-digit table
        {kCtrl, '1', {kSS, K0}, 1},
        {kCtrl, '2', {kSS, K3}, 1},
        {kCtrl, '3', {kSS, K7}, 1},
        {kCtrl, '4', {kSS, K2}, 1},
        {kCtrl, '5', {kSS, R}, 1},
        {kCtrl, '6', {kSS, T}, 1},
        {kCtrl, '7', {kSS, Y}, 1},
        {kCtrl, '8', {kSS, U}, 1},
        {kCtrl, '9', {kSS, F}, 1},
        {kCtrl, '0', {kSS, F}, 1},
        // Space
        {kNone, 0x20, {Space}, 1},
        {kShift, 0x20, {kCS, Space}, 1},
        {kCtrl, 0x20, {kSS, Space}, 1},
        {kCaps, 0x20, {Space}, 1},
        // Enter
        {kNone, 0x0D, {Enter}, 1},
        {kShift, 0x0D, {Enter}, 1},
        {kCtrl, 0x0D, {kSS, Enter}, 1},
        {kCaps, 0x0D, {kCS, Enter}, 1},
        // Backspace and Tab
        {kNone, 0x08, {kCS, K0}, 1},
        {kShift, 0x08, {kCS, K0}, 1},
        {kCtrl, 0x08, {kCS, kSS, K0}, 1},
        {kNone, 0x09, {kCS, kSS}, 1},
        {kShift | kCtrl | kCaps, 0x09, {kCS, kSS}, 1},
        // 0x2E
        {kNone, 0x2E, {kSS, M}, 1},
        {kShift, 0x2E, {kSS, C}, 1},
        {kCtrl, 0x2E, {}, 0},
        {kCaps, 0x2E, {kCS, kSS, M}, 1},
        // arrows as cursor keys
        {kNone, 0x25, {K5}, 1},
        {kNone, 0x26, {K7}, 1},
        {kNone, 0x27, {K8}, 1},
        {kNone, 0x28, {K6}, 1},
        {kShift, 0x25, {kCS, K5}, 1},
        {kCaps | kCtrl, 0x28, {kSS, K6}, 1},
        // not handled, modifiers included
        {kShift | kCtrl, 0x1B, {}, 0},
        {kShift, 0x70, {}, 0},
        {kNone, 0x5B, {}, 0},
        {kNone, 0x2F, {}, 0},
    };
    for (const KeyCase& c : cases) {
        Hold(c.mods);
        EXPECT_EQ(machine->KeyEvent(true, c.code), c.handled) << Describe(c);
        std::vector<int32_t> expected = Rows({});
        for (SpectrumKey k : c.pressed) {
            expected[k.row] &= ~(1 << k.bit);
        }
        EXPECT_EQ(Matrix(), expected) << Describe(c);
        EXPECT_EQ(machine->KeyEvent(false, c.code), c.handled) << Describe(c);
        EXPECT_EQ(Matrix(), Rows({})) << "release of " << Describe(c);
    }
}

TEST_F(KeyboardTest, keyboard_release_follows_the_modifiers_of_the_moment) {
    owner.keys.allowKempston = true;
    Hold(kShift);
    machine->OnKeyDown('A');
    EXPECT_EQ(Matrix(), Rows({CapsShift, A}));
    Hold(kNone);
    machine->OnKeyUp('A');  // released as the unshifted key
    EXPECT_EQ(Matrix(), Rows({}));

    Hold(kShift);
    machine->OnKeyDown('2');  // the quote: P and SYMBOL SHIFT
    Hold(kNone);
    machine->OnKeyUp('2');  // releases the digit 2; P stays down
    EXPECT_EQ(Matrix(), Rows({P}));
    Hold(kShift);
    machine->OnKeyUp('2');
    EXPECT_EQ(Matrix(), Rows({}));
}

TEST_F(KeyboardTest, keyboard_cursor_map_replaces_arrows_without_joystick) {
    owner.keys.allowKempston = false;
    owner.keys.cursorMap[2] = 0x51;  // Left -> Q
    owner.keys.cursorMap[1] = 0x26;  // Down -> Up, itself a cursor key
    machine->OnKeyDown(0x25);
    EXPECT_EQ(Matrix(), Rows({Q}));
    machine->OnKeyUp(0x25);
    machine->OnKeyDown(0x28);
    EXPECT_EQ(Matrix(), Rows({zxkey::K7}));
    machine->OnKeyUp(0x28);
    EXPECT_EQ(machine->KeyEvent(true, 0x27), 0);  // CursorMap3 = 0: nothing
    EXPECT_EQ(Matrix(), Rows({}));
}

TEST_F(KeyboardTest, keyboard_kempston_bits_follow_the_file_options) {
    KeySettings& k = owner.keys;
    k.allowKempston = true;
    machine->OnKeyDown(0x25);  // arrow option off: cursor key, no joystick
    EXPECT_EQ(Matrix(), Rows({K5}));
    EXPECT_EQ(owner.kempstonBits, 0u);
    machine->OnKeyUp(0x25);

    k.allowKempstonArrowKeys = true;
    const std::pair<int, uint32_t> arrows[] = {{0x25, 2}, {0x26, 8}, {0x27, 1}, {0x28, 4}};
    for (auto [code, bit] : arrows) {
        machine->OnKeyDown(code);
        EXPECT_EQ(owner.kempstonBits, bit) << code;
        EXPECT_EQ(Matrix(), Rows({}));
        machine->OnKeyUp(code);
        EXPECT_EQ(owner.kempstonBits, 0u);
    }
    machine->OnKeyDown(0x25);
    machine->OnKeyDown(0x26);
    EXPECT_EQ(owner.kempstonBits, 10u);  // bits combine
    machine->OnKeyUp(0x25);
    EXPECT_EQ(owner.kempstonBits, 8u);
    machine->OnKeyUp(0x26);

    // Fire keys: each with its own option; the key is not pressed then.
    k.allowKempstonEnter = true;
    machine->OnKeyDown(0x0D);
    EXPECT_EQ(owner.kempstonBits, 16u);
    EXPECT_EQ(Matrix(), Rows({}));
    machine->OnKeyUp(0x0D);
    EXPECT_EQ(owner.kempstonBits, 0u);
    machine->OnKeyDown(0x20);  // Space option off: SPACE, no fire
    EXPECT_EQ(owner.kempstonBits, 0u);
    EXPECT_EQ(Matrix(), Rows({Space}));
    machine->OnKeyUp(0x20);
    k.allowKempstonTab = true;
    machine->OnKeyDown(0x09);
    EXPECT_EQ(owner.kempstonBits, 16u);
    EXPECT_EQ(Matrix(), Rows({}));
    // A release clears fire whatever the options say.
    k.allowKempstonTab = false;
    machine->OnKeyUp(0x09);
    EXPECT_EQ(owner.kempstonBits, 0u);

    // Without the joystick any key-down, handled or not, clears the bits.
    owner.kempstonBits = 0x1F;
    k.allowKempston = false;
    machine->OnKeyDown(0x70);
    EXPECT_EQ(owner.kempstonBits, 0u);
}

// With the joystick off, the fire options of the file count for nothing: Enter, Space and Tab
// type as keys and never set a joystick bit.
TEST_F(KeyboardTest, keyboard_fire_options_need_the_joystick) {
    KeySettings& k = owner.keys;
    k.allowKempston = false;
    k.allowKempstonEnter = k.allowKempstonSpace = k.allowKempstonTab = k.allowKempstonArrowKeys = true;
    const std::pair<int, std::vector<SpectrumKey>> cases[] = {
        {vk::Return, {Enter}},
        {vk::Space, {Space}},
        {vk::Tab, {CapsShift, SymbolShift}},
    };
    for (const auto& [code, keys] : cases) {
        machine->OnKeyDown(code);
        std::vector<int32_t> expected(8, 0xFF);
        for (SpectrumKey key : keys) expected[key.row] &= ~(1 << key.bit);
        EXPECT_EQ(Matrix(), expected) << code;
        EXPECT_EQ(owner.kempstonBits, 0u) << code;
        machine->OnKeyUp(code);
        EXPECT_EQ(Matrix(), Rows({})) << code;
    }
}

TEST_F(KeyboardTest, keyboard_pause_is_ended_by_a_character_key_only) {
    owner.keys.allowKempston = true;
    machine->paused = 1;
    machine->OnKeyDown('A');
    EXPECT_EQ(owner.pauseCommands, 1);
    EXPECT_EQ(Matrix(), Rows({}));
    for (int mods : {kShift, kCtrl, kCaps, kAlt}) {
        Hold(mods);
        machine->OnKeyDown('A');
    }
    EXPECT_EQ(owner.pauseCommands, 1);
    EXPECT_EQ(Matrix(), Rows({}));
    Hold(kNone);
    machine->OnKeyDown(0x25);  // arrows are non-character keys: handled as usual
    EXPECT_EQ(Matrix(), Rows({K5}));
    EXPECT_EQ(owner.pauseCommands, 1);
}

TEST(keyboard_matrix, non_character_key_list) {
    for (int code : {1, 3, 12, 33, 37, 41, 43, 44, 47, 91, 93, 96, 112, 135, 144, 145, 246, 253}) {
        EXPECT_TRUE(IsNonCharacterKey(code)) << code;
    }
    for (int code : {0, 2, 8, 9, 13, 27, 32, 42, 45, 46, 48, 65, 90, 94, 95, 136, 143, 146, 245, 254}) {
        EXPECT_FALSE(IsNonCharacterKey(code)) << code;
    }
}

}  // namespace
}  // namespace krovel::test
