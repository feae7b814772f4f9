#pragma once
// Shows app-open ads: the first one that loads after launch, and one whenever the player
// returns to the app, except when the return is the end of the game's own full-screen ad.

#include <cstdint>

#include "game/ads/GenericSingletonClass.h"
#include "platform/analytics/AppStateNotifier.h"

class AppOpenAdLauncher : public GenericSingletonClass<AppOpenAdLauncher> {
public:
    bool showShowOpenAdOnOpen = true;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // Loads an app-open ad (the direct SDK is ready).
    void LoadAd();
    void OnAppStateChanged(AppState state);

    static void Describe(TypeBuilder<AppOpenAdLauncher>& t);

private:
    uint64_t initToken_ = 0;
    uint64_t stateToken_ = 0;
    bool subscribed_ = false;
};
