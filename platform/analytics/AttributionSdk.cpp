#include "platform/analytics/AttributionSdk.h"

#include <atomic>

#include "platform/analytics/SimulatedAttributionSdk.h"

namespace {
struct Services {
    SimulatedAttributionSdk simulated;
    std::atomic<AttributionSdk*> installed{nullptr};
};
Services& S() {
    static Services* s = new Services();
    return *s;
}
}  // namespace

AttributionSdk& AttributionSdk::Get() {
    AttributionSdk* installed = S().installed.load();
    return installed ? *installed : S().simulated;
}

void AttributionSdk::Install(AttributionSdk* sdk) {
    S().installed = sdk;
}

SimulatedAttributionSdk& AttributionSdk::Simulated() {
    return S().simulated;
}
