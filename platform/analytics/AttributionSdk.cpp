/*
 * Gives the game one process-wide attribution SDK. Get returns the installed SDK, or the simulated
 * one from the same slot while the installed pointer is null.
 */
#include "platform/analytics/AttributionSdk.h"

#include <atomic>

#include "platform/analytics/SimulatedAttributionSdk.h"

namespace {
struct AttributionSdkServices {
    SimulatedAttributionSdk simulated;
    std::atomic<AttributionSdk*> installed{nullptr};
};
AttributionSdkServices& AttributionSdkSlot() {
    // Allocated once and not deleted, so the slot stays usable while other statics are destroyed
    // at exit.
    static AttributionSdkServices* s = new AttributionSdkServices();
    return *s;
}
}  // namespace

AttributionSdk& AttributionSdk::Get() {
    AttributionSdk* installed = AttributionSdkSlot().installed.load();
    return installed ? *installed : AttributionSdkSlot().simulated;
}

void AttributionSdk::Install(AttributionSdk* sdk) {
    AttributionSdkSlot().installed = sdk;
}

SimulatedAttributionSdk& AttributionSdk::Simulated() {
    return AttributionSdkSlot().simulated;
}
