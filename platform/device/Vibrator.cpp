/*
 * Keeps one process-wide choice of vibrator and funnels the three Vibrate overloads into a single
 * gate. The one-shot and pattern forms build a VibrationEffect and pass it to the effect form,
 * which checks it before calling the virtual Play.
 */
#include "platform/device/Vibrator.h"

#include "engine/core/Debug.h"
#include "platform/device/RecordingVibrator.h"

namespace {
struct Services {
    RecordingVibrator recording;
    Vibrator* installed = nullptr;
};
Services& S() {
    // Never destroyed: a component's OnDestroy may still cancel a pulse during shutdown.
    static Services* s = new Services();
    return *s;
}
}  // namespace

Vibrator& Vibrator::Get() {
    auto& s = S();
    return s.installed ? *s.installed : s.recording;
}

void Vibrator::Install(Vibrator* service) {
    S().installed = service;
}

RecordingVibrator& Vibrator::Recording() {
    return S().recording;
}

bool Vibrator::Vibrate(int64_t milliseconds) {
    return Vibrate(VibrationEffect::CreateOneShot(milliseconds));
}

bool Vibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    return Vibrate(VibrationEffect::CreateWaveform(pattern, repeat));
}

bool Vibrator::Vibrate(const VibrationEffect& effect) {
    if (!effect.valid()) {
        Debug::LogError("vibration refused: {}", effect.error());
        return false;
    }
    // Tested after validity, so a malformed effect is logged even on a device that has no
    // vibrator.
    if (!HasVibrator()) return false;
    Play(effect);
    return true;
}

void Vibrator::Cancel() {
    if (HasVibrator()) Stop();
}
