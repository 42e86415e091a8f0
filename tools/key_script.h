// The keys the headless runner presses: text typed and named keys pressed at given frames, turned
// into key-down and key-up events with their modifier keys, for the machine's own key translation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krovel::tools {

struct KeyAction {
    int64_t frame = 0;  // applied before this frame runs (frame 0 is the first)
    bool down = true;
    int code = 0;  // host virtual-key code (0 for a joystick action)
    bool shift = false, control = false, caps = false;
    uint32_t joystick = 0;  // Kempston bits pressed or released instead of a key
};

class KeyScript {
public:
    // Frames a typed character is held, and the frames before the next one. The ROM takes a key
    // pressed again within five interrupts of its release for the same press (its debounce), so
    // the gap is longer than that: two equal characters in a row both type.
    static constexpr int kHoldFrames = 3;
    static constexpr int kGapFrames = 6;

    // "FRAME:TEXT": types TEXT from FRAME on; "\n" in TEXT is ENTER. False (with error) when a
    // character has no Spectrum key.
    bool AddText(const std::string& spec, std::string& error);
    // "FRAME:KEY[:HOLD]": KEY is a letter, a digit, ENTER, SPACE, BACKSPACE, TAB, DELETE, ESCAPE,
    // LEFT, RIGHT, UP or DOWN, optionally after SHIFT+, CTRL+ or CAPS+; held HOLD frames (default 3).
    // With the joystick on, UP, DOWN, LEFT, RIGHT (without a modifier) and FIRE move the joystick.
    bool AddPress(const std::string& spec, std::string& error);

    // A Kempston joystick is connected: set before the presses are added.
    void UseJoystick(bool on) { joystick = on; }

    // The actions of one frame: its releases, then its presses, each in the order added.
    std::vector<KeyAction> At(int64_t frame) const;
    int64_t LastFrame() const;

private:
    void AddKey(int frame, int hold, KeyAction key);
    std::vector<KeyAction> actions;
    bool joystick = false;
};

// The host key (with modifiers) that types character c through the key translation, if any.
std::optional<KeyAction> KeyForCharacter(char c);

}  // namespace krovel::tools
