// "Real speed": on a desktop the unpaced main loop would run a game hundreds of times too fast, so
// while the setting is on the loop runs at most one emulated frame per 20 ms of wall time (the
// Spectrum's 50 frames a second) and sleeps until the next frame time or the next message.
#pragma once

#include <cstdint>

namespace krovel::app {

class RealSpeedPacer {
public:
    static constexpr int64_t kFramePeriodUs = 20000;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);

    // Whether a frame may run at nowUs; when it may, the next frame time moves on by one period.
    // Lateness of less than a period is made up by the next frame; more is forgotten, so a
    // stalled loop never races to catch up.
    bool TakeFrame(int64_t nowUs);
    // Microseconds until the next frame may run (0 when it may run now).
    int64_t TimeToNextFrame(int64_t nowUs) const;
    // Forgets the frame times: the next frame runs at once.
    void Restart() { started = false; }

private:
    bool enabled = true;
    bool started = false;
    int64_t due = 0;
};

// The application's pacer; its setting is read from the registry at the first use.
RealSpeedPacer& RealSpeed();
// The setting kept beside the settings record (section "Options", value "RealSpeed"), so the
// record keeps its numbering.
bool ReadRealSpeedSetting();
void WriteRealSpeedSetting(bool on);
// Switches pacing on or off and stores the setting.
void SetRealSpeed(bool on);

// The sound device's pace: while sound plays with real speed on, a frame is due when the device
// has room for its sound (its done notices wake the wait), so that the frames follow the sound
// card's clock and neither drift nor run dry. The view sets it; null: the timer paces.
class IAudioPace {
public:
    virtual ~IAudioPace() = default;
    // Whether the sound device paces the frames now (sound open and playing).
    virtual bool Pacing() = 0;
    // Whether the device has room for another frame's sound.
    virtual bool HasRoom() = 0;
};
void SetAudioPace(IAudioPace* pace);
IAudioPace* AudioPace();

// Monotonic wall time in microseconds.
int64_t NowUs();

// The main loop's step before it runs the frame task: true when the task may run now. While real
// speed is on and the frame time has not come, it sleeps until it comes or a message arrives;
// when it returns false a message is waiting, so the loop's pump does not block.
bool RealSpeedFrameDue();
// The modal dialogs' check: whether their idle work may run a frame now, without waiting.
bool RealSpeedFrameDueNow();

}  // namespace krovel::app
