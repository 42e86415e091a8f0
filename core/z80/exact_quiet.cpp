// The exact processor where no delay is in reach but writes to the shown screen are announced:
// each instruction adds its form's totals.
#include "core/z80/z80_exact_run.h"

namespace krovel {

template void RunExactWith<ExactQuiet>(CSpectrumCore& core, int32_t end);

}  // namespace krovel
