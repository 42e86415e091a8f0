// The characters of a PC keyboard that the Spectrum types with a key of its own: punctuation and
// signs with SYMBOL SHIFT (+ is SYMBOL SHIFT + K, and so on), digits from keys other than the
// digit row (the numeric keypad) without it. Letters, digits of the digit row, space and Enter
// stay with the key translation.
#pragma once

#include "core/machine/keyboard_matrix.h"

namespace krovel {

struct SymbolKey {
    SpectrumKey key;
    bool symbolShift;
};

// The key (and whether SYMBOL SHIFT goes with it) that types ch; false when the Spectrum has no
// single key combination for it.
bool SymbolKeyFor(wchar_t ch, SymbolKey& out);

// Host key codes the key translation handles itself (their characters are not looked up).
bool IsTranslatedKey(int code);

}  // namespace krovel
