/*
 * Gives the game one process-wide crash reporter. Install swaps an atomic pointer, and Get falls
 * back to the simulated reporter in the same slot while it is null.
 */
#include "platform/analytics/CrashReporter.h"

#include <atomic>

#include "platform/analytics/SimulatedCrashReporter.h"

namespace {
struct CrashReporterServices {
    SimulatedCrashReporter simulated;
    std::atomic<CrashReporter*> installed{nullptr};
};
CrashReporterServices& CrashReporterSlot() {
    static CrashReporterServices* s = new CrashReporterServices();
    return *s;
}
}  // namespace

CrashReporter& CrashReporter::Get() {
    // A single load keeps the test and the dereference on the same pointer.
    CrashReporter* installed = CrashReporterSlot().installed.load();
    return installed ? *installed : CrashReporterSlot().simulated;
}

void CrashReporter::Install(CrashReporter* reporter) {
    CrashReporterSlot().installed = reporter;
}

SimulatedCrashReporter& CrashReporter::Simulated() {
    return CrashReporterSlot().simulated;
}
