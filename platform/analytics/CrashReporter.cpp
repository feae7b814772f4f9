#include "platform/analytics/CrashReporter.h"

#include <atomic>

#include "platform/analytics/SimulatedCrashReporter.h"

namespace {
struct Services {
    SimulatedCrashReporter simulated;
    std::atomic<CrashReporter*> installed{nullptr};
};
Services& S() {
    static Services* s = new Services();
    return *s;
}
}  // namespace

CrashReporter& CrashReporter::Get() {
    CrashReporter* installed = S().installed.load();
    return installed ? *installed : S().simulated;
}

void CrashReporter::Install(CrashReporter* reporter) {
    S().installed = reporter;
}

SimulatedCrashReporter& CrashReporter::Simulated() {
    return S().simulated;
}
