/*
 * Derives what each SDK is told from the consent SDK's single yes or no, so that they cannot
 * disagree.
 */
#include "game/ads/ConsentAnswer.h"

#include "platform/ads/MediationSdk.h"
#include "platform/consent/ConsentSdk.h"

bool ConsentAnswer::Personalized() {
    return ConsentSdk::Current().CanShowPersonalizedAds();
}

void ConsentAnswer::TellMediation(MediationSdk& sdk) {
    const bool personalized = Personalized();
    sdk.SetConsent(personalized);
    // The inverse of the consent flag: a refusal sends consent false and "do_not_sell" true.
    sdk.SetMetaData("do_not_sell", personalized ? "false" : "true");
}

std::map<ConsentType, ConsentStatus> ConsentAnswer::ForAnalytics() {
    const ConsentStatus s = Personalized() ? ConsentStatus::Granted : ConsentStatus::Denied;
    return {{ConsentType::AdUserData, s},
            {ConsentType::AnalyticsStorage, s},
            {ConsentType::AdPersonalization, s},
            {ConsentType::AdStorage, s}};
}
