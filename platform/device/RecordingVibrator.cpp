#include "platform/device/RecordingVibrator.h"

void RecordingVibrator::Trim() {
    // A long autoplay run keeps the recent half rather than growing without end.
    if (lines_.size() >= kMaxEntries)
        lines_.erase(lines_.begin(), lines_.begin() + kMaxEntries / 2);
    if (effects_.size() >= kMaxEntries) {
        effects_.erase(effects_.begin(), effects_.begin() + kMaxEntries / 2);
    }
}

void RecordingVibrator::Play(const VibrationEffect& effect) {
    Trim();
    effects_.push_back(effect);
    lines_.push_back(effect.ToString());
    // A new effect replaces the one playing, as on the device.
    repeating_ = effect.repeat() >= 0;
}

void RecordingVibrator::Stop() {
    Trim();
    lines_.push_back("cancel");
    repeating_ = false;
}

void RecordingVibrator::Clear() {
    effects_.clear();
    lines_.clear();
    repeating_ = false;
}

void RecordingVibrator::ResetDevice() {
    Clear();
    hasVibrator = true;
    hasAmplitudeControl = true;
}
