/*
 * Holds the process-wide choice of analytics SDK and the text names of the consent enums. Get,
 * Install and Simulated share one slot, built on first use, with the simulated SDK and an atomic
 * pointer to its replacement. While that pointer is null, Get answers with the simulated SDK.
 */
#include "platform/analytics/AnalyticsSdk.h"

#include <atomic>

#include "platform/analytics/SimulatedAnalyticsSdk.h"

namespace {
struct AnalyticsSdkServices {
    SimulatedAnalyticsSdk simulated;
    std::atomic<AnalyticsSdk*> installed{nullptr};
};
AnalyticsSdkServices& AnalyticsSdkSlot() {
    // Never destroyed: a component's OnDestroy may still log an event during shutdown.
    static AnalyticsSdkServices* s = new AnalyticsSdkServices();
    return *s;
}
}  // namespace

AnalyticsSdk& AnalyticsSdk::Get() {
    // Loaded once, so an Install on another thread cannot turn the pointer null between the test
    // and the dereference.
    AnalyticsSdk* installed = AnalyticsSdkSlot().installed.load();
    return installed ? *installed : AnalyticsSdkSlot().simulated;
}

void AnalyticsSdk::Install(AnalyticsSdk* sdk) {
    AnalyticsSdkSlot().installed = sdk;
}

SimulatedAnalyticsSdk& AnalyticsSdk::Simulated() {
    return AnalyticsSdkSlot().simulated;
}

std::string_view ConsentTypeName(ConsentType type) {
    switch (type) {
        case ConsentType::AdStorage:
            return "ad_storage";
        case ConsentType::AnalyticsStorage:
            return "analytics_storage";
        case ConsentType::AdUserData:
            return "ad_user_data";
        case ConsentType::AdPersonalization:
            return "ad_personalization";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

std::string_view ConsentStatusName(ConsentStatus status) {
    return status == ConsentStatus::Granted ? "granted" : "denied";
}
