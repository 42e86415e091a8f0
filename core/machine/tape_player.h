// The tape player: the signal of the tape laid onto the machine's clock. The level is worked out
// lazily, up to the T-state that asks for it (a port read, a frame boundary), so a frame without
// reads costs nothing and a loader sees every edge at its exact T-state.
#pragma once

#include <cstdint>

#include "core/machine/tape_signal.h"

namespace krovel {

class TapePlayer {
public:
    enum class StopReason { None, User, StopBlock, Stop48K, End, Select, Idle, Runaway };
    // About two seconds of emulated time without a read of the ULA port stop the tape.
    static constexpr int64_t kIdleStopTStates = 7000000;

    void SetTape(const TapeImage* image, bool is48K);
    void SetModel(bool is48K) { signal.SetModel(is48K); }

    void Play(int64_t now);
    void Stop(int64_t now, StopReason why = StopReason::User);
    void Seek(int64_t now, size_t block);
    // After the ROM trap loaded the current data block instantly: its pause plays next.
    void FinishDataBlock(int64_t now);
    // The block the ROM's loader gets next (see TapeSignal::SettleOnSoundingBlock); -1 when none.
    int SettleOnSoundingBlock(int64_t now);
    bool InData() const { return signal.InData(); }

    bool IsPlaying() const { return playing; }
    bool SelectionPending() const { return stopReason == StopReason::Select; }
    StopReason LastStop() const { return stopReason; }
    // The block playing or to play next; -1 at the end of the tape.
    int Block() const { return signal.AtEnd() ? -1 : int(signal.Block()); }

    // The level (0 or 1) at T-state now (never earlier than a previous call).
    uint8_t LevelAt(int64_t now);
    // Records a read of the ULA port at now.
    void PortRead(int64_t now) { lastRead = now; }
    // At a frame boundary: advances to now and applies the idle stop.
    void Tick(int64_t now);

    uint32_t ChangeCount() const { return changes; }

    // Told of every change of the level, with its T-state (the machine lets the beeper sound it).
    using EdgeListener = void (*)(void* context, int64_t when, uint8_t level);
    void SetEdgeListener(EdgeListener listener, void* context) {
        edgeListener = listener;
        edgeContext = context;
    }

private:
    void Advance(int64_t now);
    void HaltedAt(int64_t when);

    TapeSignal signal;
    bool playing = false;
    StopReason stopReason = StopReason::None;
    int64_t nextEdge = 0;  // absolute T-state of the pending event
    TapeEvent pending;     // the event due at nextEdge
    bool havePending = false;
    int64_t lastRead = 0;
    uint8_t level = 0;
    int lastBlock = -1;
    uint32_t changes = 0;
    EdgeListener edgeListener = nullptr;
    void* edgeContext = nullptr;
};

}  // namespace krovel
