// The exact processor where nothing contends: each instruction adds its form's totals.
#include "core/z80/z80_exact_run.h"

namespace krovel {

template void RunExactWith<ExactUncontended>(CSpectrumCore& core, int32_t end);

}  // namespace krovel
