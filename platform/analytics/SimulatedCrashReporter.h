#pragma once
// The crash reporter stand-in: remembers whether collection was enabled and how often it was
// asked to. Starts disabled, so a test sees the game switching it on.

#include <atomic>

#include "platform/analytics/CrashReporter.h"

class SimulatedCrashReporter : public CrashReporter {
public:
    void SetCrashlyticsCollectionEnabled(bool enabled) override;
    bool IsCrashlyticsCollectionEnabled() const override { return enabled_; }
    int enableCalls() const { return enableCalls_; }

    void ResetSimulation();

private:
    std::atomic<bool> enabled_{false};
    std::atomic<int> enableCalls_{0};
};
