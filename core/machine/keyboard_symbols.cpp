// The Spectrum's symbol keys, as printed in red on its keyboard.
#include "core/machine/keyboard_symbols.h"

namespace krovel {

namespace {
using namespace zxkey;

struct SymbolEntry {
    wchar_t ch;
    SpectrumKey key;
};

constexpr SymbolEntry kSymbols[] = {
    {L'!', K1}, {L'@', K2},     {L'#', K3}, {L'$', K4}, {L'%', K5}, {L'&', K6}, {L'\'', K7}, {L'(', K8}, {L')', K9},
    {L'_', K0}, {L'<', R},      {L'>', T},  {L';', O},  {L'"', P},  {L'^', H},  {L'-', J},   {L'+', K},  {L'=', L},
    {L':', Z},  {L'\u00A3', X}, {L'?', C},  {L'/', V},  {L'*', B},  {L',', N},  {L'.', M},
};
}  // namespace

bool SymbolKeyFor(wchar_t ch, SymbolKey& out) {
    for (const SymbolEntry& e : kSymbols) {
        if (e.ch == ch) {
            out = SymbolKey{e.key, true};
            return true;
        }
    }
    if (ch >= L'0' && ch <= L'9') {
        out = SymbolKey{DigitKey(ch - L'0'), false};
        return true;
    }
    return false;
}

bool IsTranslatedKey(int code) {
    return code == vk::Back || code == vk::Tab || code == vk::Return || code == vk::Escape || code == vk::Space ||
           (code >= vk::Left && code <= vk::Down) || code == vk::Delete || (code >= vk::Digit0 && code <= vk::Digit9) ||
           (code >= vk::LetterA && code <= vk::LetterZ);
}

}  // namespace krovel
