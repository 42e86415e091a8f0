// The Spectrum keyboard as eight half-rows of five keys, and the host virtual-key codes the
// machine translates into them.
#pragma once

#include <cstdint>

namespace krovel {

// A Spectrum key: half-row (0..7, read when address line 8 + row is 0) and bit (0..4).
struct SpectrumKey {
    uint8_t row;
    uint8_t bit;
};

namespace zxkey {
//                       row 0: CAPS SHIFT, Z, X, C, V
constexpr SpectrumKey CapsShift{0, 0}, Z{0, 1}, X{0, 2}, C{0, 3}, V{0, 4};
constexpr SpectrumKey A{1, 0}, S{1, 1}, D{1, 2}, F{1, 3}, G{1, 4};
constexpr SpectrumKey Q{2, 0}, W{2, 1}, E{2, 2}, R{2, 3}, T{2, 4};
constexpr SpectrumKey K1{3, 0}, K2{3, 1}, K3{3, 2}, K4{3, 3}, K5{3, 4};
constexpr SpectrumKey K0{4, 0}, K9{4, 1}, K8{4, 2}, K7{4, 3}, K6{4, 4};
constexpr SpectrumKey P{5, 0}, O{5, 1}, I{5, 2}, U{5, 3}, Y{5, 4};
constexpr SpectrumKey Enter{6, 0}, L{6, 1}, K{6, 2}, J{6, 3}, H{6, 4};
constexpr SpectrumKey Space{7, 0}, SymbolShift{7, 1}, M{7, 2}, N{7, 3}, B{7, 4};
}  // namespace zxkey

// Host virtual-key codes that mean something to the keyboard translation.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Escape = 0x1B, Space = 0x20;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28, Delete = 0x2E;
constexpr int Digit0 = 0x30, Digit9 = 0x39, LetterA = 0x41, LetterZ = 0x5A;
}  // namespace vk

// Kempston joystick bits.
constexpr uint32_t kKempstonRight = 1, kKempstonLeft = 2, kKempstonDown = 4, kKempstonUp = 8, kKempstonFire = 16;

// The Spectrum key of a letter (0..25) and of a digit (0..9).
SpectrumKey LetterKey(int letter);
SpectrumKey DigitKey(int digit);

// Keys the framework treats as non-character keys (they never arrive as characters).
bool IsNonCharacterKey(int code);

}  // namespace krovel
