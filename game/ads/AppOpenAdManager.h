#pragma once
// App-open ads of the direct network: one held ad, fresh for four hours, loaded from up to
// three ad units tried in order. Shown at the first load after launch and when the player
// comes back to the app (AppOpenAdLauncher), never over another full-screen ad of the game.

#include <cstdint>
#include <memory>

#include "platform/ads/DateTime.h"

class DirectAppOpenAd;

class AppOpenAdManager {
public:
    static AppOpenAdManager& Instance();
    // A fresh manager (tests, engine reset).
    static void ResetInstance();

    static inline bool ConfigOpenApp = true;    // at launch
    static inline bool ConfigResumeApp = true;  // on return to the foreground

    static constexpr double kAdLifetimeSeconds = 4 * 3600.0;

    std::shared_ptr<DirectAppOpenAd> ad;
    DateTime loadTime;
    bool isShowingAd = false;
    bool showFirstOpen = false;
    int32_t tierIndex = 1;

    bool IsAdAvailable() const;
    void LoadAd();
    void ShowAdIfAvailable();

private:
    const std::string& TierAdUnit(int32_t tier) const;
    void OnLoaded(std::shared_ptr<DirectAppOpenAd> loaded);
    void OnLoadFailed(int32_t tier, const std::string& reason);

    uint64_t generation_ = 0;  // answers for a manager that was reset are dropped
};
