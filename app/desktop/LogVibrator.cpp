/*
 * Writes vibration starts and cancels to the debug log as text lines.
 */
#include "app/desktop/LogVibrator.h"

#include "engine/core/Debug.h"

void LogVibrator::Play(const VibrationEffect& effect) {
    Debug::Log("vibrate: {} ({} ms)", effect.ToString(), effect.duration());
}

void LogVibrator::Stop() {
    Debug::Log("vibrate: cancel");
}
