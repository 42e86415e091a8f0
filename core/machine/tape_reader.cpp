// Placeholder until the tape reader is written: no tape ever opens.
#include "core/machine/tape_reader.h"

namespace krovel {

TapeReader::TapeReader(CSpectrumMachine& m) : machine(m) {}
TapeReader::~TapeReader() = default;
int TapeReader::OpenTape(const std::wstring&) { return 0; }
int TapeReader::LoadTapeBlock(int, int, int) { return -1; }

}  // namespace krovel
