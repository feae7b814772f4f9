/*
 * Runs the consent step at start-up and then moves on to the next scene. Start() asks for a
 * consent update, a form follows if ads may not be requested yet, and FinishConsent() raises the
 * success or failure calls. Success leads through the direct SDK's initialisation to SceneShift(),
 * failure goes there directly. Several paths can reach SceneShift(), and its own flag lets only
 * the first one through.
 */
#include "game/ads/GoogleAppTracking.h"

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdsIds.h"
#include "game/ads/ConsentAnswer.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/ads/DirectAdSdk.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/MediationSdk.h"
#include "platform/consent/ConsentSdk.h"

void GoogleAppTracking::Describe(TypeBuilder<GoogleAppTracking>& t) {
    t.Field("TEST_DEVICE_IDS", &GoogleAppTracking::TEST_DEVICE_IDS)
        .Field("debugGeography", &GoogleAppTracking::debugGeography)
        .Field("OnConsentSucess", &GoogleAppTracking::OnConsentSucessCalls)
        .Field("OnConsentFail", &GoogleAppTracking::OnConsentFailCalls)
        .Field("hasCalledSceneShift", &GoogleAppTracking::hasCalledSceneShift)
        .Field("shouldShowAppTracking", &GoogleAppTracking::shouldShowAppTracking)
        .Field("tagForUnderAgeOfConsent", &GoogleAppTracking::tagForUnderAgeOfConsent);
}

// Empties the optional, so the SDK is initialised again after an engine restart.
void GoogleAppTracking::ResetStatics() {
    isInitialized.reset();
    SceneLoader = nullptr;
    sceneChangeRequests = 0;
}

void GoogleAppTracking::Start() {
    // A list set on the component wins; the configured devices only fill an empty one.
    if (TEST_DEVICE_IDS.empty()) TEST_DEVICE_IDS = AdsIds::TestDeviceIds();
    DirectAdSdk& ads = DirectAdSdk::Current();
    ads.SetiOSAppPauseOnBackground(true);
    ads.SetRaiseAdEventsOnUnityMainThread(true);
    ads.SetRequestConfiguration(RequestConfiguration{TEST_DEVICE_IDS});
    // Consent may already be known before the update, so the SDK can start without waiting for it.
    // FinishConsent() then calls the same method again and finds the start already made.
    if (ConsentSdk::Current().CanRequestAds()) InitializeGoogleMobileAds();
    GatherConsent();
}

void GoogleAppTracking::GatherConsent() {
    Debug::Log("GoogleAppTracking: gathering consent");
    Debug::Log("Gathering consent.");
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    request.debugSettings.geography = debugGeography;
    request.debugSettings.TestDeviceHashedIds = TEST_DEVICE_IDS;
    // The answer can come after this component is gone; the Ref then yields null and the callback
    // does nothing.
    Ref<GoogleAppTracking> self(this);
    ConsentSdk::Current().Update(request, [self](const FormError* error) {
        if (GoogleAppTracking* g = self.get()) g->OnConsentInfoUpdated(error);
    });
}

void GoogleAppTracking::OnConsentInfoUpdated(const FormError* error) {
    // An error skips the form but does not rule ads out: FinishConsent() asks CanRequestAds()
    // again and decides by that.
    if (error || ConsentSdk::Current().CanRequestAds()) {
        FinishConsent(error ? std::optional<std::string>(error->Message) : std::nullopt);
        return;
    }
    Ref<GoogleAppTracking> self(this);
    ConsentSdk::Current().LoadAndShowConsentFormIfRequired([self](const FormError* formError) {
        if (GoogleAppTracking* g = self.get()) {
            g->FinishConsent(formError ? std::optional<std::string>(formError->Message)
                                       : std::nullopt);
        }
    });
}

void GoogleAppTracking::FinishConsent(std::optional<std::string> error) {
    ConsentSdk& consent = ConsentSdk::Current();
    if (error) {
        Debug::Log("Failed to gather consent with error: " + *error);
    } else {
        Debug::Log("Consent status updated: " +
                   std::string(UserConsentStatusName(consent.GetConsentStatus())));
    }
    // Analytics started before the answer came; it follows the answer from now on.
    if (QuorAnalysisManager* analytics = QuorAnalysisManager::Instance.get())
        analytics->ApplyConsent();
    if (consent.CanRequestAds()) {
        // The calls set up on the component run before the code listeners, and both before the SDK
        // start that can change the scene.
        for (const auto& c : OnConsentSucessCalls)
            c.Invoke(*this);
        OnConsentSucess.Invoke();
        InitializeGoogleMobileAds();
    } else {
        for (const auto& c : OnConsentFailCalls)
            c.Invoke(*this);
        OnConsentFail.Invoke();
        SceneShift();
    }
}

void GoogleAppTracking::InitializeGoogleMobileAds() {
    // Empty means not started, false means in progress and true means done. A second call during
    // either of the last two does not wait for the SDK but goes straight to the scene change.
    if (isInitialized.has_value()) {
        SceneShift();
        return;
    }
    isInitialized = false;
    Debug::Log("Initializing the direct ad SDK.");
    Ref<GoogleAppTracking> self(this);
    DirectAdSdk::Current().Initialize([self](const InitializationStatus* status) {
        // The answer may come on an SDK thread; copy what is needed and go to the main thread.
        std::optional<InitializationStatus> copy;
        if (status) copy = *status;
        MainThreadQueue::RunOnMainThread([self, copy] {
            if (copy) {
                for (const auto& [adapter, s] : copy->getAdapterStatusMap()) {
                    Debug::Log("Adapter {} is {}", adapter,
                               InitializationStatus::StateName(s.InitializationState));
                }
                Debug::Log("Direct ad SDK initialization complete.");
                isInitialized = true;
            } else {
                Debug::LogError("Direct ad SDK initialization failed.");
                // Back to empty rather than false, so that a later call can try again.
                isInitialized.reset();
            }
            // Runs after a failed start too, so the player is not held in this scene for want of
            // ads.
            if (GoogleAppTracking* g = self.get()) g->SceneShift();
        });
    });
}

void GoogleAppTracking::SceneShift() {
    if (hasCalledSceneShift) return;
    hasCalledSceneShift = true;
    // The mediation SDK hears what the player really answered, never a blanket yes.
    ConsentAnswer::TellMediation(MediationSdk::Current());
    // Relies on the build order: from scene 0 this loads scene 1, so the scene to open has to come
    // directly after this one.
    int next = SceneManager::GetActiveScene().buildIndex + 1;
    ++sceneChangeRequests;
    Debug::Log("Loading scene {}", next);
    // When set, SceneLoader replaces the real load and receives the index; the request is counted
    // either way.
    if (SceneLoader) {
        SceneLoader(next);
    } else {
        SceneManager::LoadScene(next);
    }
}
