#pragma once
// The vibrator stand-in for headless runs: keeps every pulse it was asked to play, in order,
// as text the tests and the scenario runner compare ("vibrate:50", "vibrate:[0,50,50,50]",
// "cancel").

#include <string>
#include <vector>

#include "platform/device/Vibrator.h"

class RecordingVibrator : public Vibrator {
public:
    // Simulated hardware: a device without a vibrator records nothing.
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;

    bool HasVibrator() const override { return hasVibrator; }
    bool HasAmplitudeControl() const override { return hasAmplitudeControl; }

    // Played effects (not cancels), oldest first.
    const std::vector<VibrationEffect>& effects() const { return effects_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // A repeating waveform was played and not cancelled since.
    bool repeating() const { return repeating_; }
    void Clear();

    // Also empties the record and restores the simulated hardware.
    void ResetDevice();

    static constexpr size_t kMaxEntries = 8192;

protected:
    void Play(const VibrationEffect& effect) override;
    void Stop() override;

private:
    void Trim();
    std::vector<VibrationEffect> effects_;
    std::vector<std::string> lines_;
    bool repeating_ = false;
};
