#pragma once
// The attribution SDK as the game calls it: ad revenue with extra string pairs, and in-app
// events with string values. Game code binds to AttributionSdk::Get(); until a real binding is
// installed that is the simulated SDK (SimulatedAttributionSdk.h). Safe from any thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/AdRevenueData.h"

class SimulatedAttributionSdk;

class AttributionSdk {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    virtual ~AttributionSdk() = default;

    static AttributionSdk& Get();
    // Not owned; null puts the simulated SDK back.
    static void Install(AttributionSdk* sdk);
    static SimulatedAttributionSdk& Simulated();

    virtual void LogAdRevenue(const AdRevenueData& revenue, const Pairs& additionalParameters) = 0;
    virtual void SendEvent(std::string_view eventName, const Pairs& eventValues) = 0;
};
