#pragma once
// The vibrator stand-in for headless runs: keeps every pulse it was asked to play, in order,
// as text the tests and the scenario runner compare ("vibrate:50", "vibrate:[0,50,50,50]",
// "cancel").

#include <optional>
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

    RecordingVibrator();

    // Played effects (not cancels), oldest first.
    std::vector<VibrationEffect> effects() const;
    // Every play's text and a "cancel" for every stop, oldest first.
    std::vector<std::string> lines() const;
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
    // Plays, and a nullopt for each stop. Room for the whole record is made up front and the
    // effects are shared, so a pulse in play allocates nothing.
    std::vector<std::optional<VibrationEffect>> record_;
    bool repeating_ = false;
};
