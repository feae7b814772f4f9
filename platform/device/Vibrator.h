#pragma once
// The device's vibrator service. Game code binds to Vibrator::Get() and plays pulses through
// it; the front end installs the real binding (the desktop logs pulses), and until then the
// recording stand-in keeps them for tests. Main thread only.
//
// Malformed effects are refused with a logged error and never reach the motor; on a device
// with no vibrator every call is quietly ignored, as phones do.

#include <cstdint>
#include <vector>

#include "platform/device/VibrationEffect.h"

class RecordingVibrator;

class Vibrator {
public:
    virtual ~Vibrator() = default;

    // The installed service, else the recording stand-in.
    static Vibrator& Get();
    // Not owned; must outlive its use. Null puts the recording stand-in back.
    static void Install(Vibrator* service);
    static RecordingVibrator& Recording();

    virtual bool HasVibrator() const = 0;
    virtual bool HasAmplitudeControl() const { return false; }

    // A one-shot of milliseconds at the default amplitude.
    bool Vibrate(int64_t milliseconds);
    // An off/on pattern ("wait, vibrate, pause, vibrate, ..."); repeat -1 plays it once.
    bool Vibrate(const std::vector<int64_t>& pattern, int repeat);
    // True when the effect was played; false when refused or there is no vibrator.
    bool Vibrate(const VibrationEffect& effect);
    // Stops whatever plays, including a repeating waveform.
    void Cancel();

protected:
    // Called with well-formed effects only, and only when HasVibrator().
    virtual void Play(const VibrationEffect& effect) = 0;
    virtual void Stop() = 0;
};
