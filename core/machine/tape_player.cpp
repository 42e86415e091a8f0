// The tape signal on the machine's clock: events are applied when the clock reaches them.
#include "core/machine/tape_player.h"

namespace krovel {

void TapePlayer::SetTape(const TapeImage* image, bool is48K) {
    signal.SetTape(image, is48K);
    playing = false;
    stopReason = StopReason::None;
    level = 0;
    ++changes;
}

void TapePlayer::Play(int64_t now) {
    if (playing) return;
    signal.Resume();
    if (signal.halted() == TapeSignal::Halt::End || signal.halted() == TapeSignal::Halt::Runaway) return;
    playing = true;
    stopReason = StopReason::None;
    nextEdge = now;
    lastRead = now;
    ++changes;
}

void TapePlayer::Stop(int64_t now, StopReason why) {
    if (!playing) return;
    Advance(now);
    if (!playing) return;
    playing = false;
    stopReason = why;
    ++changes;
}

void TapePlayer::Seek(int64_t now, size_t block) {
    if (playing) Advance(now);
    signal.Seek(block);
    nextEdge = now;
    if (stopReason == StopReason::Select || stopReason == StopReason::End) stopReason = StopReason::None;
    ++changes;
}

void TapePlayer::FinishDataBlock(int64_t now) {
    signal.FinishDataBlock();
    nextEdge = now;
    ++changes;
}

int TapePlayer::SettleOnSoundingBlock(int64_t now) {
    if (playing) Advance(now);
    const bool found = signal.SettleOnSoundingBlock();
    ++changes;
    return found ? int(signal.Block()) : -1;
}

void TapePlayer::HaltedAt(int64_t when) {
    playing = false;
    switch (signal.halted()) {
        case TapeSignal::Halt::Stop: stopReason = StopReason::StopBlock; break;
        case TapeSignal::Halt::Stop48K: stopReason = StopReason::Stop48K; break;
        case TapeSignal::Halt::Select: stopReason = StopReason::Select; break;
        case TapeSignal::Halt::Runaway: stopReason = StopReason::Runaway; break;
        default: stopReason = StopReason::End; break;
    }
    nextEdge = when;
    ++changes;
}

void TapePlayer::Advance(int64_t now) {
    while (playing && nextEdge <= now) {
        TapeEvent e;
        if (!signal.Next(e)) {
            HaltedAt(nextEdge);
            break;
        }
        const uint8_t before = level;
        switch (e.action) {
            case TapeEvent::Flip: level ^= 1; break;
            case TapeEvent::Low: level = 0; break;
            case TapeEvent::High: level = 1; break;
            case TapeEvent::None: break;
        }
        if (edgeListener && level != before) edgeListener(edgeContext, nextEdge, level);
        nextEdge += e.length;
    }
    const int block = Block();
    if (block != lastBlock) {
        lastBlock = block;
        ++changes;
    }
}

uint8_t TapePlayer::LevelAt(int64_t now) {
    Advance(now);
    return level;
}

void TapePlayer::Tick(int64_t now) {
    if (!playing) return;
    Advance(now);
    if (playing && now - lastRead > kIdleStopTStates) Stop(now, StopReason::Idle);
}

}  // namespace krovel
