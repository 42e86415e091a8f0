// The Spectrum screen read back as characters: each cell's eight pixel bytes matched against the
// character set the ROM prints with (the system variable CHARS), so a program's printed output can
// be checked or shown without pictures.
#pragma once

#include <string>

#include "core/z80/spectrum_core.h"

namespace krovel {

constexpr int kScreenTextRows = 24;
constexpr int kScreenTextColumns = 32;

// The first `columns` cells of character row `row` (0..23) as text: characters 32..127 (127 is the
// copyright sign); a cell drawing none of them (a graphic, an inverse cell) reads as '?'.
std::string ScreenRowText(const CSpectrumCore& machine, int row, int columns = kScreenTextColumns);

// The first row (0..23) whose text starts with `text`, or -1.
int ScreenRowStartingWith(const CSpectrumCore& machine, const std::string& text);

}  // namespace krovel
