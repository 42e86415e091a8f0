// The real-speed pacing of the emulation and its stored setting.
#include "app/real_speed.h"

#include <windows.h>

#include <mmsystem.h>

#include "app/settings_fields.h"

namespace krovel::app {

namespace {
// A sound device that gives nothing back for this long is taken as stuck: a frame runs anyway.
constexpr DWORD kAudioStallMs = 200;
IAudioPace* audioPace = nullptr;

// The audio pace in force: only with real speed on and the device playing.
IAudioPace* ActiveAudioPace(const RealSpeedPacer& pacer)
{
    return pacer.Enabled() && audioPace && audioPace->Pacing() ? audioPace : nullptr;
}
}  // namespace

void SetAudioPace(IAudioPace* pace)
{
    audioPace = pace;
}

IAudioPace* AudioPace()
{
    return audioPace;
}

void RealSpeedPacer::SetEnabled(bool on)
{
    enabled = on;
    started = false;
}

bool RealSpeedPacer::TakeFrame(int64_t nowUs)
{
    if (!enabled) {
        return true;
    }
    if (!started) {
        started = true;
        due = nowUs + kFramePeriodUs;
        return true;
    }
    if (nowUs < due) {
        return false;
    }
    due += kFramePeriodUs;
    if (due <= nowUs) {
        due = nowUs + kFramePeriodUs;
    }
    return true;
}

int64_t RealSpeedPacer::TimeToNextFrame(int64_t nowUs) const
{
    if (!enabled || !started || nowUs >= due) {
        return 0;
    }
    return due - nowUs;
}

RealSpeedPacer& RealSpeed()
{
    static RealSpeedPacer pacer = [] {
        RealSpeedPacer made;
        made.SetEnabled(ReadRealSpeedSetting());
        return made;
    }();
    return pacer;
}

bool ReadRealSpeedSetting()
{
    return ReadOption(L"RealSpeed") != 0;
}

void WriteRealSpeedSetting(bool on)
{
    WriteOption(L"RealSpeed", on ? 1 : 0);
}

void SetRealSpeed(bool on)
{
    RealSpeed().SetEnabled(on);
    WriteRealSpeedSetting(on);
}

int64_t NowUs()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<int64_t>(counter.QuadPart / frequency * 1000000 +
                                counter.QuadPart % frequency * 1000000 / frequency);
}

bool RealSpeedFrameDue()
{
    RealSpeedPacer& pacer = RealSpeed();
    if (!pacer.Enabled()) {
        return true;
    }
    // Waits of a few milliseconds need the fine system timer (once for the program's life).
    static const bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)fineTimer;
    if (IAudioPace* pace = ActiveAudioPace(pacer)) {
        // The sound card's clock: a frame whenever a buffer has come back.
        pacer.Restart();
        if (pace->HasRoom()) {
            return true;
        }
        MSG waiting;
        if (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            return false;
        }
        const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, kAudioStallMs, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            if (!PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
                PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
            }
            return false;
        }
        return true;
    }
    for (;;) {
        const int64_t now = NowUs();
        if (pacer.TakeFrame(now)) {
            return true;
        }
        MSG waiting;
        if (PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
            return false;
        }
        const DWORD ms = static_cast<DWORD>((pacer.TimeToNextFrame(now) + 999) / 1000);
        const DWORD woke = MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) {
            // A sent message wakes the wait without leaving anything in the queue for the pump.
            if (!PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
                PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
            }
            return false;
        }
    }
}

bool RealSpeedFrameDueNow()
{
    RealSpeedPacer& pacer = RealSpeed();
    if (IAudioPace* pace = ActiveAudioPace(pacer)) {
        pacer.Restart();
        return pace->HasRoom();
    }
    return pacer.TakeFrame(NowUs());
}

}  // namespace krovel::app
