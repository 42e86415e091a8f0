// A 48K or 128K machine with the default ROM images for the tape tests, files written to the test
// folder, and the keyboard and screen helpers that drive BASIC.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/machine/plain_machine_owner.h"
#include "core/machine/spectrum_machine.h"
#include "core/machine/std_file_system.h"
#include "core/media/file_dispatch.h"
#include "tests/support/quiet_file_view.h"
#include "tzx_builder.h"

namespace krovel::test {

inline std::string TmpPath(const std::string& name) { return std::string(KROVEL_TEST_TMP) + "/" + name; }

inline std::wstring WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = TmpPath(name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return WidePath(path);
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The view's steps do nothing here.
struct QuietView : QuietFileView {
    QuietView() : QuietFileView(WidePath(KROVEL_ROM_DIR)) {}
};

struct TapeMachine {
    PlainMachineOwner owner;
    CSpectrumMachine machine{owner};
    QuietView view;

    explicit TapeMachine(bool is128K = false) {
        machine.LoadRoms(is128K, WidePath(KROVEL_ROM_DIR));
        EXPECT_TRUE(owner.messages.empty()) << "ROM images missing in " KROVEL_ROM_DIR;
        machine.ClearMemoryAndReset();
    }
    TapeDeck& Deck() { return machine.Tape(); }
    void Frames(int n) {
        for (int f = 0; f < n; ++f) machine.RunFrame();
    }
    // Runs frames until done() or the cap; the frames run.
    template <typename Done>
    int RunUntil(Done done, int cap) {
        int n = 0;
        while (n < cap && !done()) {
            machine.RunFrame();
            ++n;
        }
        return n;
    }
    void Press(int code) {
        machine.OnKeyDown(code);
        Frames(4);
        machine.OnKeyUp(code);
        Frames(4);
    }
    // Types lower-case letters, digits, spaces, quotes and new lines ('\n' is ENTER).
    void Type(const std::string& text) {
        for (char c : text) {
            if (c == '"') {  // SYMBOL SHIFT + P, pressed on the matrix itself
                machine.PressKey(zxkey::SymbolShift);
                machine.PressKey(zxkey::P);
                Frames(4);
                machine.ReleaseKey(zxkey::P);
                machine.ReleaseKey(zxkey::SymbolShift);
                Frames(4);
            } else {
                // Letters are their keys, which type lower case in the ROM's L mode.
                const int code = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
                Press(c == ' ' ? vk::Space : c == '\n' ? vk::Return : code);
            }
        }
    }
    void Poke(uint16_t address, const Bytes& bytes) {
        for (size_t i = 0; i < bytes.size(); ++i) machine.WriteByte(uint16_t(address + i), bytes[i]);
    }
    Bytes Peek(uint16_t address, size_t count) const {
        Bytes out;
        for (size_t i = 0; i < count; ++i) out.push_back(machine.ReadByte(uint16_t(address + i)));
        return out;
    }
};

// The characters of a screen row as the ROM's own character set draws them ('?' for no match).
inline std::string ScreenText(const CSpectrumMachine& m, int row, int columns) {
    const uint16_t chars = m.ReadWord(0x5C36);
    std::string text;
    for (int col = 0; col < columns; ++col) {
        char found = '?';
        for (int ch = 32; ch < 128 && found == '?'; ++ch) {
            bool same = true;
            for (int line = 0; line < 8 && same; ++line) {
                const uint16_t screen = 0x4000 + ((row & 0x18) << 8) + ((row & 7) << 5) + col + (line << 8);
                same = m.ReadByte(screen) == m.ReadByte(uint16_t(chars + ch * 8 + line));
            }
            if (same) found = char(ch);
        }
        text += found;
    }
    return text;
}

inline int RowStartingWith(const CSpectrumMachine& m, const std::string& text) {
    for (int row = 0; row < 24; ++row)
        if (ScreenText(m, row, int(text.size())) == text) return row;
    return -1;
}

}  // namespace krovel::test
