#pragma once
// A desktop has no motor: pulses are written to the log so haptics can still be checked.

#include "platform/device/Vibrator.h"

class LogVibrator : public Vibrator {
public:
    bool HasVibrator() const override { return true; }
    bool HasAmplitudeControl() const override { return true; }

protected:
    void Play(const VibrationEffect& effect) override;
    void Stop() override;
};
