/*
 * Keeps the latest collection setting and counts enabling calls, repeats included, but not
 * disabling ones.
 */
#include "platform/analytics/SimulatedCrashReporter.h"

void SimulatedCrashReporter::SetCrashlyticsCollectionEnabled(bool enabled) {
    enabled_ = enabled;
    if (enabled) ++enableCalls_;
}

void SimulatedCrashReporter::ResetSimulation() {
    enabled_ = false;
    enableCalls_ = 0;
}
