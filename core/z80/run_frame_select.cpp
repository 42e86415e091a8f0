// RunFrame's choice between the fast and the exact processor (made once per frame), and of the
// exact processor's timing policy.
#include "core/z80/spectrum_core.h"
#include "core/z80/z80_exact.h"

namespace krovel {

void CSpectrumCore::RunFrame() {
    if (exactTiming) {
        RunFrameExact();
    } else {
        // PC is on the HALT while the exact processor waits in it; the fast one runs the HALT
        // again and leaves it behind.
        halted = 0;
        RunFrameFast();
    }
}

void CSpectrumCore::RunFrameExact() {
    if (paused) {
        EndOfFrame();
        return;
    }
    if (cycleCounter >= 0) {
        EndOfFrame();  // the machine's frame work; the interrupt is taken by the loop itself
        cycleCounter -= frameLength;
    }
    const bool contended = contentionTable != nullptr ||
                           ((slotFlags[0] | slotFlags[1] | slotFlags[2] | slotFlags[3]) & kSlotScreen);
    if (contended)
        RunExactWith<ExactContended>(*this);
    else
        RunExactWith<ExactUncontended>(*this);
}

}  // namespace krovel
