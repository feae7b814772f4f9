#pragma once
// The player's privacy answer as each SDK is told it. Ads come either way; only an agreement
// (or a region that asks nothing) lets them, and analytics, be personalised.

#include <map>

#include "platform/analytics/AnalyticsSdk.h"

class MediationSdk;

class ConsentAnswer {
public:
    static bool Personalized();
    // The mediation SDK's consent flag and its "do_not_sell" pair.
    static void TellMediation(MediationSdk& sdk);
    // Every analytics consent kind granted or denied together.
    static std::map<ConsentType, ConsentStatus> ForAnalytics();
};
