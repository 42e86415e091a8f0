// The Spectrum machine: memory map and 128K paging, port decoding, frame-boundary work and reset.
#include "core/machine/spectrum_machine.h"

#include <cstring>

namespace krovel {

namespace {
constexpr uint32_t kBankDistance57 = 0x8000;  // RAM bank 7 lies this far after bank 5 in the block
constexpr int kFlashFrames = 25;
// The ROM's block loader with its edge routines, which jump back to 0x056B.
constexpr uint32_t kLoaderStart = 0x0556, kLoaderEnd = 0x0604;
}  // namespace

CSpectrumMachine::CSpectrumMachine(IMachineOwner& machineOwner) : owner(machineOwner) {
    // The base part has pointed the banks and ROM slots into the memory block and set up the 48K
    // map; the display caches and the replay state start empty.
    is48K = 0;
    frameCount = 0;
    InitProcessor(3500);
    // Row pointers into bank 5; SelectScreen re-bases them from here on.
    screenBank = ramBank[5];
    for (int i = 0; i < ScreenRenderer::kPixelBytes; i += 32) {
        lineTable[display.rowOfOffset[i]] = ramBank[5] + i;
    }
    owner.AttachMachine(this);
    Reset();
}

CSpectrumMachine::~CSpectrumMachine() {
    replay.Discard();
    tapeReader.reset();
    beeper.CloseSound();
}

void CSpectrumMachine::Reset() {
    CSpectrumCore::Reset();
    ReleaseAllKeys();
    MarkAllRowsDirty();
    framesPerRefresh = 6;
    frameCount = 0;
    if (soundEnabled) {
        BeeperEdge(0, 16);  // the speaker level is high from the start of the frame
    }
}

void CSpectrumMachine::ClearMemoryAndReset() {
    std::memset(ramBank[0], 0, 8 * kBankSize);
    Reset();
}

void CSpectrumMachine::ReleaseAllKeys() {
    for (int32_t& row : keyRows) {
        row = 0xFF;
    }
    for (HeldSymbol& held : heldSymbols) {
        held = HeldSymbol{};
    }
    owner.KempstonBits() = 0;
}

void CSpectrumMachine::ResetMemoryMap() {
    // Both models start like this: BASIC ROM, banks 5, 2, 0, writes to ROM into the junk page.
    CSpectrumCore::ResetMemoryMap();
    lastPagingValue = 0x10;  // BASIC ROM, bank 0 at 0xC000, screen in bank 5
    SelectScreen(ramBank[5]);
    cycleCounter = -frameLength;
}

void CSpectrumMachine::SetPaging(uint8_t value) {
    // No lock bit: every write pages again, in either model.
    lastPagingValue = value;
    MapPage(3, ramBank[value & 7], ramBank[value & 7]);
    SelectScreen((value & 0x08) ? ramBank[7] : ramBank[5]);
    MapPage(0, (value & 0x10) ? basicRom : editorRom, memory + kJunkOffset);
}

void CSpectrumMachine::SelectScreen(uint8_t* bank) {
    if (bank == screenBank) {
        return;
    }
    screenBank = bank;
    const ptrdiff_t shift = bank == ramBank[7] ? ptrdiff_t(kBankDistance57) : -ptrdiff_t(kBankDistance57);
    for (uint8_t*& row : lineTable) {
        row += shift;
    }
}

uint8_t CSpectrumMachine::ReadPort(uint16_t port) {
    // A running replay answers the keyboard and joystick instead of the live state.
    if (replay.IsRunning()) {
        if ((port & 0x20) == 0) {
            return ReplayRead(InputReplay::kJoystickPosition);
        }
        if (port & 0x01) {
            return 0xFF;
        }
        return ReplayRead(port >> 8);
    }
    // xxxxxxxx xx0xxxxx: Kempston joystick (checked before the ULA, so 0x00DE reads the joystick)
    if ((port & 0x20) == 0) {
        return uint8_t(owner.KempstonBits() & 0x1F);
    }
    // xxxxxxxx xxxxxxx1: nothing there
    if (port & 0x01) {
        return 0xFF;
    }
    // xxxxxxxx xxxxxxx0: ULA keyboard, every half-row whose address line 8 + k is low, and EAR
    int32_t value = 0xFF;
    for (int k = 0; k < 8; ++k) {
        if ((port & (0x100 << k)) == 0) {
            value &= keyRows[k];
        }
    }
    if (tapeReader) tapeReader->PortRead();
    return uint8_t((value & ~0x40) | EarInput());
}

uint8_t CSpectrumMachine::EarInput() {
    return tapeReader ? tapeReader->EarLevel() : 0x40;
}

TapeDeck& CSpectrumMachine::Tape() {
    if (!tapeReader) tapeReader = std::make_unique<TapeDeck>(*this);
    return *tapeReader;
}

void CSpectrumMachine::ArmLoadTrap(bool armed) {
    loadTrapArmed = armed;
    basicRom[kLoadTrapAddress] = armed ? 0xED : romLoadTrapBytes[0];
    basicRom[kLoadTrapAddress + 1] = armed ? 0xFF : romLoadTrapBytes[1];
}

void CSpectrumMachine::ArmSaveTrap(bool armed) {
    basicRom[kSaveTrapAddress] = armed ? 0xED : romSaveTrapBytes[0];
    basicRom[kSaveTrapAddress + 1] = armed ? 0xFF : romSaveTrapBytes[1];
}

int CSpectrumMachine::EndOfFrame() {
    if (!paused) {
        // The tape's stop rules act at the boundary too, then the clock moves into the next frame.
        if (tapeReader) tapeReader->FrameEnded();
        tapeClockBase += frameLength;
        // The ROM's loader gave way to the signal; once it has returned, the trap is armed again.
        if (!loadTrapArmed && (PC.w < kLoaderStart || PC.w > kLoaderEnd)) ArmLoadTrap(true);
    }
    // Wraps instead of overflowing after 2^31 frames (a day at full host speed).
    frameCount = int32_t(uint32_t(frameCount) + 1u);
    if (soundEnabled && beeper.Position() != 0) {
        beeper.FlushFrame();
    }
    if (frameCount % kFlashFrames == 0) {
        FlashTick();
    }
    if (framesPerRefresh > 0 && frameCount % framesPerRefresh == 0 && !paused) {
        RenderScreen(true);
    }
    return AcceptInterrupt();
}

void CSpectrumMachine::PlayTone(int frequencyHz, int durationMs) {
    beeper.PlayTone(frequencyHz, durationMs);
}

void CSpectrumMachine::BeeperEdge(int tstate, int level) {
    beeper.BeeperEdge(tstate, level);
}

void CSpectrumMachine::WritePort(uint16_t port, uint8_t value, int32_t) {
    // xxxxxxxx xxxxxxx0: the ULA (border colour in bits 0-2; the beeper is handled before this)
    if ((port & 0x01) == 0) {
        borderColour = value & 0x07;
    }
}

int CSpectrumMachine::LoadTapeBlock(int expectedFlag, int address, int length) {
    if (!tapeReader) return -1;
    const int result = tapeReader->LoadTapeBlock(expectedFlag, address, length);
    if (result == kTapeTrapDeclined) ArmLoadTrap(false);
    return result;
}

int CSpectrumMachine::SaveTapeBlock(int flag, int address, int length) {
    return tapeReader && tapeReader->SaveTapeBlock(flag, address, length) ? 0 : -1;
}

int CSpectrumMachine::OpenSound(uintptr_t window) {
    return beeper.OpenSound(owner.WaveOutput(), window);
}

void CSpectrumMachine::CloseSound() {
    beeper.CloseSound();
}

}  // namespace krovel
