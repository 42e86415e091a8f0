// The exact processor's frame loop (work in progress: runs the fast processor for now).
#include "core/z80/spectrum_core.h"

namespace krovel {

void CSpectrumCore::RunFrame() {
    if (exactTiming)
        RunFrameExact();
    else
        RunFrameFast();
}

void CSpectrumCore::RunFrameExact() { RunFrameFast(); }

}  // namespace krovel
