/*
 * Turns two events into app-open ad requests: the direct SDK becoming ready loads an ad, and a
 * return to the foreground tries to show one. The ad itself lives in AppOpenAdManager.
 */
#include "game/ads/AppOpenAdLauncher.h"

#include "engine/core/Debug.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdmobInitlizationManager.h"
#include "game/ads/AppOpenAdManager.h"

void AppOpenAdLauncher::Describe(TypeBuilder<AppOpenAdLauncher>& t) {
    t.Field("showShowOpenAdOnOpen", &AppOpenAdLauncher::showShowOpenAdOnOpen)
        .Method("LoadAd", &AppOpenAdLauncher::LoadAd);
}

void AppOpenAdLauncher::OnEnable() {
    DontDestroyOnLoad(gameObject());
}

void AppOpenAdLauncher::Start() {
    // A duplicate is already marked for destruction in Awake; subscribing it as well would load
    // and show twice per event.
    if (isDuplicate()) return;
    AppOpenAdManager::Instance().showFirstOpen = showShowOpenAdOnOpen;
    initToken_ = AdmobInitlizationManager::admobSdkInitializationAddition.AddBound(
        this, [this] { LoadAd(); });
    stateToken_ = AppStateNotifier::AppStateChanged.AddBound(
        this, [this](AppState s) { OnAppStateChanged(s); });
    subscribed_ = true;
}

void AppOpenAdLauncher::OnDestroy() {
    // A duplicate never subscribed and holds no real tokens, so it must skip the removal.
    if (subscribed_) {
        AdmobInitlizationManager::admobSdkInitializationAddition -= initToken_;
        AppStateNotifier::AppStateChanged -= stateToken_;
        subscribed_ = false;
    }
    GenericSingletonClass::OnDestroy();
}

void AppOpenAdLauncher::LoadAd() {
    AppOpenAdManager::Instance().LoadAd();
}

void AppOpenAdLauncher::OnAppStateChanged(AppState state) {
    Debug::Log("App State changed to : " + std::string(AppStateName(state)));
    if (state == AppState::Foreground) {
        if (AppOpenAdManager::ConfigResumeApp && !AdConstants::resumeFromAds) {
            AppOpenAdManager::Instance().ShowAdIfAvailable();
        }
        // Cleared on every return, shown or not, so the flag suppresses a single return and the
        // next one can show an ad again.
        AdConstants::resumeFromAds = false;
    }
}
