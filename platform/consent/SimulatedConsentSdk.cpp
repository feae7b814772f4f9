/*
 * Plays the consent flow: Update settles status_ from the policy, the debug region and the stored
 * answer, and LoadAndShowConsentFormIfRequired asks only if that left it Required. Both do their
 * work in callbacks scheduled on the ad simulation, so Update has to be answered before the form
 * can appear. The two Can... queries read the state those callbacks leave. The callbacks hold a
 * plain this pointer, so the object must outlive them.
 */
#include "platform/consent/SimulatedConsentSdk.h"

#include "engine/prefs/PlayerPrefs.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {
ConsentSdk* g_installedConsent = nullptr;
}

ConsentSdk& ConsentSdk::Current() {
    return g_installedConsent ? *g_installedConsent : AdSimulationSystem::Instance().consent();
}

void ConsentSdk::Install(ConsentSdk* sdk) {
    g_installedConsent = sdk;
}

bool SimulatedConsentSdk::Policy::Apply(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "\"consent\" must be an object";
        return false;
    }
    // Entries are applied to a copy, so a bad one leaves the whole policy as it was. With
    // {"latency": 1, "required": 3} the latency is accepted first, then the number for required
    // fails and the old latency stays. An unknown key fails the same way.
    Policy next = *this;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        if ((k == "required" || k == "alreadyGiven" || k == "updateFails") && v.is_boolean()) {
            (k == "required"       ? next.required
             : k == "alreadyGiven" ? next.alreadyGiven
                                   : next.updateFails) = v;
        } else if (k == "latency" && v.is_number() && v.get<float>() >= 0.f) {
            next.latency = v;
        } else if (k == "choice" && v.is_string() &&
                   (v == "give" || v == "refuse" || v == "fail")) {
            next.choice = v == "give"     ? Choice::Give
                          : v == "refuse" ? Choice::Refuse
                                          : Choice::Fail;
        } else {
            error = "bad consent policy entry \"" + k + "\"";
            return false;
        }
    }
    *this = next;
    return true;
}

void SimulatedConsentSdk::Update(const ConsentRequestParameters& request,
                                 std::function<void(const FormError*)> onUpdated) {
    AdRequestLog::Count("consent.update");
    AdRequestLog::SetValue("consent.underAge", request.TagForUnderAgeOfConsent ? "true" : "false");
    AdRequestLog::SetValue("consent.testDevices",
                           std::to_string(request.debugSettings.TestDeviceHashedIds.size()));
    // Fixed when the call is made, whereas updateFails and alreadyGiven are read when the answer
    // comes. EEA and NotEEA override the policy; the other geographies leave it in force.
    bool required = policy.required;
    if (request.debugSettings.geography == DebugGeography::EEA) required = true;
    if (request.debugSettings.geography == DebugGeography::NotEEA) required = false;
    AdSimulationSystem::Instance().Schedule(
        policy.latency, [this, required, onUpdated = std::move(onUpdated)] {
            if (policy.updateFails) {
                // The error lives only for the duration of the callback, so a receiver must copy
                // what it wants to keep. A failed update leaves status_ and refused_ untouched.
                FormError e{1, "Consent information update failed: network error."};
                if (onUpdated) onUpdated(&e);
                return;
            }
            const int32_t remembered = PlayerPrefs::GetInt(kAnswerKey, -1);
            // The order decides which source wins. A scripted answer beats the stored one, and the
            // stored one counts only where consent is required: a remembered 0 there gives
            // Obtained with refused_ true, so ads are allowed but not personalised. The last
            // branch never takes back an answer already obtained.
            if (policy.alreadyGiven) {
                status_ = UserConsentStatus::Obtained;
                refused_ = false;
            } else if (required && (remembered == 0 || remembered == 1)) {
                status_ = UserConsentStatus::Obtained;
                refused_ = remembered == 0;
            } else if (status_ != UserConsentStatus::Obtained) {
                status_ = required ? UserConsentStatus::Required : UserConsentStatus::NotRequired;
            }
            if (onUpdated) onUpdated(nullptr);
        });
}

bool SimulatedConsentSdk::CanRequestAds() const {
    // A scripted earlier answer allows ads even before the first Update, while status_ is still
    // Unknown.
    if (policy.alreadyGiven) return true;
    return status_ == UserConsentStatus::Obtained || status_ == UserConsentStatus::NotRequired;
}

bool SimulatedConsentSdk::CanShowPersonalizedAds() const {
    // refused_ is also false before any answer, so it means something only once CanRequestAds
    // holds.
    return CanRequestAds() && (policy.alreadyGiven || !refused_);
}

// Shared by the presenter and the policy's choice. The stored 1 or 0 is what a later Update reads
// back.
void SimulatedConsentSdk::Answer(bool agreed) {
    status_ = UserConsentStatus::Obtained;
    refused_ = !agreed;
    PlayerPrefs::SetInt(kAnswerKey, agreed ? 1 : 0);
    AdRequestLog::SetValue("consent.answer", agreed ? "agreed" : "refused");
}

void SimulatedConsentSdk::LoadAndShowConsentFormIfRequired(
    std::function<void(const FormError*)> onDismissed) {
    AdRequestLog::Count("consent.form");
    AdSimulationSystem::Instance().Schedule(
        policy.latency, [this, onDismissed = std::move(onDismissed)] {
            // Tested after the delay, not when the form was asked for. Any status but Required,
            // Unknown included, ends without a form and without an error.
            if (status_ != UserConsentStatus::Required) {
                if (onDismissed) onDismissed(nullptr);
                return;
            }
            if (presenter_) {
                presenter_->Show([this, onDismissed](bool agreed) {
                    Answer(agreed);
                    if (onDismissed) onDismissed(nullptr);
                });
                return;
            }
            switch (policy.choice) {
                case Choice::Give:
                case Choice::Refuse:
                    // A refusal is an answer too: ads may come, never personalised ones.
                    Answer(policy.choice == Choice::Give);
                    if (onDismissed) onDismissed(nullptr);
                    break;
                case Choice::Fail: {
                    // Nothing is recorded on failure: status_ stays Required, so the form can be
                    // asked for again.
                    FormError e{2, "Consent form could not be loaded."};
                    if (onDismissed) onDismissed(&e);
                    break;
                }
            }
        });
}

// The answer stored under kAnswerKey is not erased, so the next Update can still find it.
void SimulatedConsentSdk::Reset() {
    policy = Policy{};
    status_ = UserConsentStatus::Unknown;
    refused_ = false;
    presenter_ = nullptr;
}
