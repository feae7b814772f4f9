#pragma once
// The consent SDK of the simulation. Its answers come through the ad simulation's clock.
// What is remembered between launches (consent already given) is part of the policy.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/consent/ConsentSdk.h"

class SimulatedConsentSdk : public ConsentSdk {
public:
    enum class Choice { Give, Refuse, Fail };

    struct Policy {
        bool required = true;          // the region asks for consent (debug geography overrides)
        bool alreadyGiven = false;     // consent was given in an earlier launch
        bool updateFails = false;      // the information update answers with an error
        Choice choice = Choice::Give;  // what the user does with the form; Fail: the form errs
        float latency = 0.3f;          // seconds until each answer

        // The keys present in json on top of this; false with a message when malformed.
        bool Apply(const nlohmann::json& json, std::string& error);
    };

    void Update(const ConsentRequestParameters& request,
                std::function<void(const FormError*)> onUpdated) override;
    bool CanRequestAds() const override;
    UserConsentStatus GetConsentStatus() const override { return status_; }
    void LoadAndShowConsentFormIfRequired(
        std::function<void(const FormError*)> onDismissed) override;

    Policy policy;
    // Back to a fresh launch with the default policy.
    void Reset();

private:
    UserConsentStatus status_ = UserConsentStatus::Unknown;
    bool refused_ = false;
};
