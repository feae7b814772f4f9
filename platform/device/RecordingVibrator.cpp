#include "platform/device/RecordingVibrator.h"

RecordingVibrator::RecordingVibrator() {
    record_.reserve(kMaxEntries);
}

void RecordingVibrator::Trim() {
    // A long autoplay run keeps the recent half rather than growing without end.
    if (record_.size() >= kMaxEntries)
        record_.erase(record_.begin(), record_.begin() + kMaxEntries / 2);
}

std::vector<VibrationEffect> RecordingVibrator::effects() const {
    std::vector<VibrationEffect> out;
    for (const auto& e : record_)
        if (e) out.push_back(*e);
    return out;
}

std::vector<std::string> RecordingVibrator::lines() const {
    std::vector<std::string> out;
    out.reserve(record_.size());
    for (const auto& e : record_)
        out.push_back(e ? e->ToString() : "cancel");
    return out;
}

void RecordingVibrator::Play(const VibrationEffect& effect) {
    Trim();
    record_.push_back(effect);
    // A new effect replaces the one playing, as on the device.
    repeating_ = effect.repeat() >= 0;
}

void RecordingVibrator::Stop() {
    Trim();
    record_.push_back(std::nullopt);
    repeating_ = false;
}

void RecordingVibrator::Clear() {
    record_.clear();
    repeating_ = false;
}

void RecordingVibrator::ResetDevice() {
    Clear();
    hasVibrator = true;
    hasAmplitudeControl = true;
}
