#pragma once
// The consent SDK of the simulation. Its answers come through the ad simulation's clock.
// The player's answer is remembered in the settings store, as the real SDK keeps it on the
// device: a later launch asks no more. A scripted earlier answer is part of the policy.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/consent/ConsentFormPresenter.h"
#include "platform/consent/ConsentSdk.h"

class SimulatedConsentSdk : public ConsentSdk {
public:
    enum class Choice { Give, Refuse, Fail };

    struct Policy {
        bool required = true;       // the region asks for consent (debug geography overrides)
        bool alreadyGiven = false;  // consent was given in an earlier launch
        bool updateFails = false;   // the information update answers with an error
        // What the user does with the form when no presenter shows it; Fail: the form errs.
        Choice choice = Choice::Give;
        float latency = 0.3f;  // seconds until each answer

        // The keys present in json on top of this; false with a message when malformed.
        bool Apply(const nlohmann::json& json, std::string& error);
    };

    void Update(const ConsentRequestParameters& request,
                std::function<void(const FormError*)> onUpdated) override;
    bool CanRequestAds() const override;
    bool CanShowPersonalizedAds() const override;
    UserConsentStatus GetConsentStatus() const override { return status_; }
    void LoadAndShowConsentFormIfRequired(
        std::function<void(const FormError*)> onDismissed) override;

    Policy policy;
    // Back to a fresh launch with the default policy (and no presenter).
    void Reset();
    // Not owned; null: the policy's choice answers the form.
    void SetFormPresenter(ConsentFormPresenter* presenter) { presenter_ = presenter; }

    // Where the answer is remembered: 1 agreed, 0 refused; absent before any answer.
    static constexpr const char* kAnswerKey = "ConsentAnswer";

private:
    void Answer(bool agreed);

    UserConsentStatus status_ = UserConsentStatus::Unknown;
    bool refused_ = false;
    ConsentFormPresenter* presenter_ = nullptr;
};
