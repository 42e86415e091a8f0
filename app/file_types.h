// The shell associations of the emulator's file types (".z80", ".sna", ".zrc", ".tap" to
// "spectrumfile"), written under the classes root at every start.
#pragma once

#include <windows.h>

namespace krovel::app {

// Writes the keys for the program at exePath, one after the other; stops silently at the first key
// that cannot be created. root is the classes root (HKEY_CLASSES_ROOT; tests pass a key of their own).
// Returns the number of keys written.
int RegisterFileTypesFor(HKEY root, const wchar_t* exePath);

// The program's own path under HKEY_CLASSES_ROOT; nothing when the path cannot be read.
int RegisterFileTypes();

}  // namespace krovel::app
