#pragma once
// The consent step of the first scene: gather the player's privacy consent, start the direct
// ad SDK when ads may be requested, and always end in exactly one change to the next scene
// (after success, refusal or failure).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/PersistentCall.h"
#include "platform/consent/ConsentDebugSettings.h"

struct FormError;

class GoogleAppTracking : public Component {
public:
    // "SIMULATOR" and the hashed test device id; from the ad settings when left empty.
    std::vector<std::string> TEST_DEVICE_IDS;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<PersistentCall> OnConsentSucessCalls;  // content: "OnConsentSucess"
    std::vector<PersistentCall> OnConsentFailCalls;    // content: "OnConsentFail"
    Event<> OnConsentSucess;
    Event<> OnConsentFail;
    bool hasCalledSceneShift = false;
    bool shouldShowAppTracking = true;
    bool tagForUnderAgeOfConsent = false;

    // No value before the direct SDK's start was tried, false while it runs, true once it
    // succeeded; no value again after a failure.
    static inline std::optional<bool> isInitialized;

    // How the next scene is loaded; tests watch it. Default: SceneManager::LoadScene(index).
    static inline std::function<void(int buildIndex)> SceneLoader;
    // Scene changes requested since the last reset, across instances.
    static inline int sceneChangeRequests = 0;

    void Start() override;

    static void Describe(TypeBuilder<GoogleAppTracking>& t);
    static void ResetStatics();

private:
    void GatherConsent();
    void OnConsentInfoUpdated(const FormError* error);
    void FinishConsent(std::optional<std::string> error);
    void InitializeGoogleMobileAds();
    void SceneShift();
};
