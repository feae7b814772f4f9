#include "game/ads/AdmobInitlizationManager.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/time/Time.h"
#include "platform/ads/DirectAdSdk.h"
#include "platform/ads/MainThreadQueue.h"

void AdmobInitlizationManager::Describe(TypeBuilder<AdmobInitlizationManager>&) {}

void AdmobInitlizationManager::Start() {
    if (isDuplicate()) return;
    StartCoroutine(InitializeSdk());
}

void AdmobInitlizationManager::OnDestroy() {
    if (instance == this) admobSdkInitializationAddition.Clear();
    GenericSingletonClass::OnDestroy();
}

Routine AdmobInitlizationManager::InitializeSdk() {
    // With the game paused (time scale 0) game time would never pass.
    if (Time::timeScale == 0.f) {
        co_await WaitForSecondsRealtime{2.f};
    } else {
        co_await WaitForSeconds{1.f};
    }
    try {
        DirectAdSdk& sdk = DirectAdSdk::Current();
        sdk.SetiOSAppPauseOnBackground(true);
        sdk.SetRaiseAdEventsOnUnityMainThread(true);
        Ref<AdmobInitlizationManager> self(this);
        sdk.Initialize([self](const InitializationStatus*) {
            // The completion may come on an SDK thread.
            MainThreadQueue::RunOnMainThread([self] {
                DirectAdSdk& s = DirectAdSdk::Current();
                s.SetiOSAppPauseOnBackground(true);
                s.SetRaiseAdEventsOnUnityMainThread(true);
                if (AdmobInitlizationManager* m = self.get()) m->sdkInitialized_ = true;
                admobSdkInitializationAddition.Invoke();
            });
        });
    } catch (const std::exception&) {
        // An SDK that throws at start is left alone: the game runs without its ads.
    }
}
