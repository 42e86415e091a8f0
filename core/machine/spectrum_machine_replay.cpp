// The machine's side of input replay: loading a recording through the owner's files, answering
// port reads from it, and pausing when it is used up.
#include "core/machine/spectrum_machine.h"

namespace krovel {

bool CSpectrumMachine::LoadRecording(const std::wstring& path) {
    DiscardRecording();
    return replay.Load(owner.Files(), path);
}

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
