// The texts of the tape browser.
#include "app/tape_browser.h"

#include "core/machine/tape_deck.h"
#include "core/media/file_kind.h"

namespace krovel::app {

std::wstring TapeRowText(const TapeBlockInfo& block)
{
    std::wstring row = std::to_wstring(block.number) + L"\t" + block.kind + L"\t" + block.name + L"\t";
    if (block.length != 0) {
        row += std::to_wstring(block.length);
    }
    return row;
}

std::wstring TapeStatusText(const TapeDeck& deck)
{
    if (!deck.IsOpen()) {
        return L"No tape";
    }
    std::wstring text = FileNameOf(deck.Path()) + L": ";
    if (deck.SelectionPending()) {
        return text + L"choose what to load";
    }
    const int current = deck.CurrentBlock();
    const size_t count = deck.Blocks().size();
    if (current < 0 || static_cast<size_t>(current) >= count) {
        text += L"at the end";
    } else {
        text += L"block " + std::to_wstring(current + 1) + L" of " + std::to_wstring(count);
    }
    return text + (deck.IsPlaying() ? L", playing" : L", stopped");
}

}  // namespace krovel::app
