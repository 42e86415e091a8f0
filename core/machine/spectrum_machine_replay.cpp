// The machine's side of input replay: answering port reads from the recording, and pausing when
// it is used up.
#include "core/machine/spectrum_machine.h"

namespace krovel {

uint8_t CSpectrumMachine::ReplayRead(int position) {
    bool ended = false;
    const uint8_t value = replay.Read(position, ended);
    if (ended) {
        ReleaseAllKeys();  // the live keys take over from a clean matrix
        paused = 1;
    }
    return value;
}

void CSpectrumMachine::DiscardRecording() {
    if (replay.Discard()) {
        ReleaseAllKeys();
    }
}

}  // namespace krovel
