// krovel-run: the emulator without windows. Opens a file as the emulator would (or none: the ROM's
// start screen), runs a number of frames while typing and pressing keys through the same key
// translation as the application, then writes a PNG of the screen (with its border on request),
// optionally a WAV of the beeper and an SNA snapshot (the 128K file on the 128K model), and prints
// the emulated speed. Any failure, a bad path included, gives a message and exit code 2.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "core/machine/plain_machine_owner.h"
#include "core/machine/recording_wave_device.h"
#include "core/machine/spectrum_machine.h"
#include "core/machine/std_file_system.h"
#include "core/media/file_dispatch.h"
#include "core/media/tape_formats.h"
#include "image_writers.h"
#include "key_script.h"
#include "runner_view.h"

using namespace krovel;
using namespace krovel::tools;

namespace {

constexpr int kSampleRate = kSoundRate;
constexpr double kRealFramesPerSecond = 50.0;

std::string ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

int Fail(const std::string& message) {
    std::cerr << "krovel-run: " << message << "\n";
    return 2;
}

// Why path cannot be opened as an input file, or "" when it can be tried.
std::string PathProblem(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return "no such file: " + path;
    if (error) return "cannot open " + path + ": " + error.message();
    if (!std::filesystem::is_regular_file(status)) return "not a regular file: " + path;
    return "";
}

// Every box the core showed and every error box of the view (with the file it was about), as
// failures; true when there was one.
bool ReportBoxes(PlainMachineOwner& owner, RunnerView& view, size_t& seenMessages, size_t& seenErrors,
                 const std::string& file = "") {
    const bool any = seenMessages < owner.messages.size() || seenErrors < view.errors.size();
    for (; seenMessages < owner.messages.size(); ++seenMessages) {
        const auto& [title, text] = owner.messages[seenMessages];
        std::cerr << "krovel-run: " << NarrowPath(title) << ": " << NarrowPath(text) << "\n";
    }
    for (; seenErrors < view.errors.size(); ++seenErrors)
        std::cerr << "krovel-run: " << NarrowPath(view.errors[seenErrors]) << (file.empty() ? "" : " " + file) << "\n";
    return any;
}

// --list-tape: the blocks as the tape browser shows them.
int ListTape(const std::string& path) {
    PlainMachineOwner owner;
    CSpectrumMachine machine(owner);
    std::wstring error;
    if (!machine.Tape().Open(WidePath(path), error)) return Fail(NarrowPath(error));
    std::printf("%s: %zu blocks\n", path.c_str(), machine.Tape().Blocks().size());
    for (const TapeBlockInfo& b : machine.Tape().Blocks())
        std::printf("%4d  %-18s %-28s %u\n", b.number, NarrowPath(b.kind).c_str(), NarrowPath(b.name).c_str(),
                    unsigned(b.length));
    return 0;
}

// Frames a tape may keep the runner going beyond -f while it plays (an hour of tape).
constexpr int kMaxTapeFrames = 50 * 3600;

}  // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Runs the krovel Spectrum emulator without windows and saves what it shows."};
    std::string file, model = "128", romDir = ProgramFolder(), screenshot = "krovel-screen.png", wav, sna;
    std::string listTape, instantLoad = "on", saveTape;
    int frames = 500, bootFrames = -1;
    bool withBorder = false;
    bool exact = false;
    std::vector<std::string> typed, pressed;
    app.add_option("FILE", file, "snapshot (.sna, .z80), tape (.tap, .tzx, .csw), screen (.scr) or recording (.zrc)");
    app.add_option("--list-tape", listTape, "print the blocks of a tape file and exit");
    app.add_option("--instant-load", instantLoad, "load standard blocks the ROM asks for at once: on or off")
        ->check(CLI::IsMember({"on", "off"}))
        ->capture_default_str();
    app.add_option("--save-tape", saveTape, "TAP file that SAVE appends its blocks to");
    app.add_option("-m,--model", model, "machine model: 48 or 128")
        ->check(CLI::IsMember({"48", "128"}))
        ->capture_default_str();
    app.add_option("-r,--rom-dir", romDir, "folder of spectrum.rom, zx128_0.rom and zx128_1.rom")
        ->capture_default_str();
    app.add_option("-f,--frames", frames, "frames to run after the file is opened (50 a second)")
        ->check(CLI::Range(0, 50 * 3600))->capture_default_str();
    app.add_option("--boot-frames", bootFrames,
                   "frames to run before opening FILE (default: 150 for a tape, to reach the BASIC prompt; else 0)")
        ->check(CLI::Range(0, 50 * 3600));
    app.add_flag("--exact", exact, "exact timing: the processor as the silicon behaves (slower)");
    app.add_option("-t,--type", typed, "FRAME:TEXT - type TEXT from FRAME on (\\n is ENTER)");
    app.add_option("-p,--press", pressed, "FRAME:KEY[:HOLD] - press KEY (A, 5, ENTER, SPACE, SHIFT+2, CTRL+P, ...)");
    app.add_option("-o,--screenshot", screenshot, "PNG file for the screen at the end")->capture_default_str();
    app.add_flag("--border", withBorder, "the PNG shows the border around the screen (352 x 296)");
    app.add_option("-w,--wav", wav, "WAV file of the sound (44100 Hz, 16-bit stereo), every frame");
    app.add_option("-s,--sna", sna, "SNA snapshot of the machine at the end");
    CLI11_PARSE(app, argc, argv);
    if (!listTape.empty()) return ListTape(listTape);

    KeyScript keys;
    std::string error;
    for (const std::string& t : typed)
        if (!keys.AddText(t, error)) return Fail("--type: " + error);
    for (const std::string& p : pressed)
        if (!keys.AddPress(p, error)) return Fail("--press: " + error);

    RecordingWaveDevice wave;
    PlainMachineOwner owner(nullptr, &wave);
    CSpectrumMachine machine(owner);
    RunnerView view(owner, WidePath(romDir));
    size_t seenMessages = 0, seenErrors = 0;

    machine.BuildDisplay();
    if (!wav.empty()) {
        machine.soundEnabled = machine.OpenSound(0);
        if (!machine.soundEnabled) return Fail("cannot record the beeper output");
    }
    machine.LoadRoms(model == "128", WidePath(romDir));
    machine.ClearMemoryAndReset();
    machine.SetExactTiming(exact);  // before the first frame: at once
    if (ReportBoxes(owner, view, seenMessages, seenErrors)) return 2;
    TapeDeck& deck = machine.Tape();
    deck.SetInstantLoad(instantLoad == "on");
    if (!saveTape.empty()) {
        std::wstring saveError;
        if (!deck.AttachSaveFile(WidePath(saveTape), saveError)) return Fail(NarrowPath(saveError));
    }

    auto runFrame = [&] {
        machine.RunFrame();
        while (wave.TakeDone()) machine.BufferDone();
    };
    const auto start = std::chrono::steady_clock::now();
    int framesRun = 0;
    if (!file.empty()) {
        if (const std::string problem = PathProblem(file); !problem.empty()) return Fail(problem);
        if (bootFrames < 0) bootFrames = KindOfFile(WidePath(file)) == FileKind::Tape ? kFramesToBasicPrompt : 0;
        for (int f = 0; f < bootFrames; ++f, ++framesRun) runFrame();
        // The model picked before a snapshot or tape is opened, as the machine-selection dialog does.
        if (NeedsMachineChoice(WidePath(file))) machine.is48K = model == "48";
        const int before = machine.frameCount;
        const bool opened = OpenFile(machine, view, WidePath(file));
        framesRun += machine.frameCount - before > 0 ? machine.frameCount - before : 0;
        for (const std::wstring& detail : view.details) std::cerr << "krovel-run: " << NarrowPath(detail) << "\n";
        if (ReportBoxes(owner, view, seenMessages, seenErrors, file) || !opened)
            return Fail("could not open " + file);
    }
    // As in the application, the tape plays in emulated real time; the frames it plays for are
    // run on top of -f (the application runs them unpaced), and a select block takes its first choice.
    int tapeFrames = 0;
    for (int f = 0; f < frames; ++framesRun) {
        if (deck.SelectionPending() && !deck.Choices().empty()) {
            std::printf("tape: select block, taking \"%s\"\n", NarrowPath(deck.Choices().front()).c_str());
            deck.Choose(0);
        }
        const bool tapeFrame = deck.IsPlaying() && tapeFrames < kMaxTapeFrames;
        if (!tapeFrame) {
            for (const KeyAction& k : keys.At(f)) {
                owner.shift = k.shift;
                owner.control = k.control;
                owner.caps = k.caps;
                if (k.down)
                    machine.OnKeyDown(k.code);
                else
                    machine.OnKeyUp(k.code);
            }
            owner.shift = owner.control = owner.caps = false;
        }
        runFrame();
        if (tapeFrame)
            ++tapeFrames;
        else
            ++f;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (ReportBoxes(owner, view, seenMessages, seenErrors)) return 2;

    const double rate = seconds > 0 ? framesRun / seconds : 0.0;
    if (tapeFrames > 0) std::printf("tape: played for %d frames (%.1f s of tape)\n", tapeFrames, tapeFrames / 50.0);
    if (!saveTape.empty()) std::printf("saved to tape: %d blocks in %s\n", deck.SavedBlocks(), saveTape.c_str());
    std::printf("krovel-run: %d frames in %.3f s: %.0f frames/s, %.1f times a real Spectrum\n", framesRun, seconds,
                rate, rate / kRealFramesPerSecond);

    const bool wasPaused = machine.paused;
    machine.paused = 0;
    machine.MarkAllRowsDirty();
    machine.RenderScreen(true);
    machine.paused = wasPaused;
    const int pngWidth = withBorder ? PictureCrop::kWidth : PictureCrop::kScreenWidth;
    const int pngHeight = withBorder ? PictureCrop::kHeight : PictureCrop::kScreenHeight;
    if (!WritePng(screenshot, machine.ScreenRgb(withBorder), pngWidth, pngHeight, error)) return Fail(error);
    std::printf("screenshot: %s\n", screenshot.c_str());
    if (!wav.empty()) {
        // The last frame has run but its end comes with the next one: its sound is taken now.
        if (machine.cycleCounter >= 0) machine.FlushFrame();
        machine.beeper.FlushPartial();
        while (wave.TakeDone()) machine.BufferDone();
        if (!WriteWav(wav, wave.written, kSampleRate, error)) return Fail(error);
        std::printf("sound: %s (%zu samples)\n", wav.c_str(), wave.written.size() / kSoundBytesPerFrame);
    }
    if (!sna.empty()) {
        if (!machine.WriteSna(WidePath(sna))) return Fail("Could not create snapshot: " + sna);
        std::printf("snapshot: %s\n", sna.c_str());
    }
    return 0;
}

int main(int argc, char** argv) {
    // Whatever a path or the system throws ends in a message, never in an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
