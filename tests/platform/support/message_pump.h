// Message pumping for GUI tests: run the thread's queue until a condition holds or time runs out,
// so tests wait for what they expect instead of sleeping a guessed time.
#pragma once

#include <windows.h>

#include <functional>

namespace krovel::testbench {

// Dispatches every message already waiting on this thread's queue.
void PumpPending();

// Pumps messages until `done()` is true (checked after each batch) or `timeoutMs` passes.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

}  // namespace krovel::testbench
