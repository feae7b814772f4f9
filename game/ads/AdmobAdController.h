#pragma once
// The direct ad network's fallback interstitial and rewarded ad, used by AdController when its
// switches say so. Banners, native and static formats of this network are not available in
// this game: their requests only log.

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdController.h"

class DirectInterstitialAd;
class DirectRewardedAd;

class AdmobAdController : public Component {
public:
    static inline AdmobAdController* Instance = nullptr;

    std::shared_ptr<DirectInterstitialAd> interstitialAdmobAd;
    bool isLoadingAdmobInterstitialAd = false;
    int32_t interstitialRetryAttempt = 0;
    std::shared_ptr<DirectRewardedAd> rewardedAd;
    bool isRewardedAdAdBeingLoaded = false;
    int32_t rewardRetryAttempt = 0;
    bool hasRewardedGaveReward = false;

    // Editor switches.
    bool shouldLoadIntersititialOnInitilization = true;
    bool shouldLoadRewardOnInitilization = true;
    bool shouldAdDelay = false;
    bool shouldCallStaticOnFail = false;
    bool shouldCallRewardedIntersititialOnFail = false;

    void showAd(AdController::AdType ad, bool shouldUseAdBreak);
    void loadAd(AdController::AdType ad);
    void ShowBannerAd(AdController::BannerAdTypes type);
    void HideBannerAd(AdController::BannerAdTypes type);
    void DestroyBannerAd(AdController::BannerAdTypes type);

    // The direct SDK is ready.
    void LoadAd();
    // Engine-scheduled by name.
    void LoadAdmobInterstitialAd();
    void LoadRewardedAd();

    void showAdmobInterstitialAd(bool shouldUseAdDelayCheck);
    void ShowRewardedAd();

    // One of this controller's ads is on screen.
    bool IsShowingFullScreen() const { return interstitialShowing_ != 0 || rewardedShowing_ != 0; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<AdmobAdController>& t);

private:
    static float Backoff(int32_t attempts);
    void OnInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad);
    void OnRewardedLoaded(std::shared_ptr<DirectRewardedAd> ad);
    void RewardedLoadFailed();
    void OnRewardEarned(uint64_t show);

    // Serial numbers of the shows on screen (0: none), so a repeated or stray callback of an
    // earlier show changes nothing.
    uint64_t interstitialShowing_ = 0;
    uint64_t rewardedShowing_ = 0;
    uint64_t rewardPaidFor_ = 0;  // a show pays once
    uint64_t lastShow_ = 0;
};
