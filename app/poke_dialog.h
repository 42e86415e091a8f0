// The Poke command: the numeric dialog 123 on the document's poke address and value, then the
// byte written into the machine's memory through its write pages.
#pragma once

#include <cstdint>

namespace krovel {
class CSpectrumMachine;
}
class TApplicationwideModel;
class CWnd;

namespace krovel::app {

// Writes the low byte of value at address AND 0xFFFF through the write pages: a poke into the
// ROM lands on the junk page and changes nothing the program can read.
void PokeByte(CSpectrumMachine& machine, int32_t address, int32_t value);

// Runs the Poke dialog on the document's values (which keep what was typed, even when the
// dialog is cancelled) and pokes on OK. Returns the dialog's result.
int RunPoke(TApplicationwideModel& model, CSpectrumMachine* machine, CWnd* parent);

}  // namespace krovel::app
