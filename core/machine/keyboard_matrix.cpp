// Where the letters and digits sit in the Spectrum keyboard matrix, and the framework's list of
// non-character keys.
#include "core/machine/keyboard_matrix.h"

namespace krovel {

namespace {
using namespace zxkey;

constexpr SpectrumKey kLetters[26] = {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};
constexpr SpectrumKey kDigits[10] = {K0, K1, K2, K3, K4, K5, K6, K7, K8, K9};
}  // namespace

SpectrumKey LetterKey(int letter) { return kLetters[letter]; }
SpectrumKey DigitKey(int digit) { return kDigits[digit]; }

bool IsNonCharacterKey(int code) {
    return code == 1 || code == 3 || code == 12 ||    // left button, cancel, clear
           (code >= 33 && code <= 41) ||              // page up .. select (the arrows among them)
           code == 43 || code == 44 || code == 47 ||  // execute, print screen, help
           (code >= 91 && code <= 93) ||              // system keys, application key
           (code >= 96 && code <= 135) ||             // keypad, F1 .. F24
           code == 144 || code == 145 ||              // num lock, scroll lock
           (code >= 246 && code <= 253);              // attention .. PA1
}

}  // namespace krovel
