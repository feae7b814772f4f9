#pragma once
// The privacy-consent SDK as the game calls it: refresh what is known about the user's
// consent, show the form when the region requires one, and say whether ads may be requested.
// Answers come on the main thread, in a later frame.

#include <functional>

#include "platform/consent/ConsentRequestParameters.h"
#include "platform/consent/FormError.h"
#include "platform/consent/UserConsentStatus.h"

class ConsentSdk {
public:
    virtual ~ConsentSdk() = default;

    static ConsentSdk& Current();
    static void Install(ConsentSdk* sdk);  // not owned; null puts the simulated SDK back

    // error is null on success.
    virtual void Update(const ConsentRequestParameters& request,
                        std::function<void(const FormError*)> onUpdated) = 0;
    // Ads may be requested: the region needs no consent, or the player answered the form
    // either way (a refusal still gets ads, only not personalised ones).
    virtual bool CanRequestAds() const = 0;
    // The player agreed to personalised ads, or the region does not ask. False before an
    // answer, after a refusal and when the form failed.
    virtual bool CanShowPersonalizedAds() const = 0;
    virtual UserConsentStatus GetConsentStatus() const = 0;
    virtual void LoadAndShowConsentFormIfRequired(
        std::function<void(const FormError*)> onDismissed) = 0;
};
