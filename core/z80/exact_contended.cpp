// The exact processor with contention: each instruction walks its form's bus cycles.
#include "core/z80/z80_exact_run.h"

namespace krovel {

template void RunExactWith<ExactContended>(CSpectrumCore& core, int32_t end);

}  // namespace krovel
