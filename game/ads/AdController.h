#pragma once
// The one door game code uses for advertisements: banners, between-level interstitials and
// rewarded ads. The mediation SDK is the primary source; the direct network controller
// (AdmobAdController) stands in when the switches below say so.
//
// Reward contract: a feature calls ShowRewarded(callback). The callback runs once, on the main
// thread, after the ad (or its substitute) closed with the reward earned, and is then cleared.
// A skipped ad leaves it stored: the next earned reward runs whatever callback is pending then,
// so every request sets its own. Stray, duplicated, late or off-thread SDK events can neither
// pay twice nor pay an unearned reward (see RewardSession in the .cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdKinds.h"
#include "game/ads/RewardSession.h"
#include "platform/ads/DateTime.h"
#include "platform/ads/MediationBannerAd.h"

class MediationInterstitialAd;
class InappReviewManager;
struct ImpressionData;

class AdController : public Component {
public:
    using AdType = AdKinds::AdType;
    using BannerAdTypes = AdKinds::BannerAdTypes;
    static const char* Name(AdType type) { return AdKinds::Name(type); }
    static const char* Name(BannerAdTypes type) { return AdKinds::Name(type); }

    using rewardedVideoWatched = Event<>;
    using cancelRewardedAd = Event<>;
    using NoRewardedAd = Event<>;
    using reviewDialog = Event<>;
    using SoundDelegate = Event<bool>;
    using bannerLoadingFailed = Event<>;
    using bannerLoadingSuccessful = Event<>;
    using rewardedAdLoad = Event<>;
    using rewardedAdLoadFailed = Event<>;
    using rewardedAdShowing = Event<>;
    using rewardedAdShowingFailed = Event<>;

    // Editor switches.
    bool callOnlyAdmob = false;
    bool isAdaptiveBanner = false;
    bool shouldBannerIgnoreNotchArea = false;
    bool showBannerOnIntialization = false;
    MediationBannerPosition bannerPosition = MediationBannerPosition::BOTTOM_CENTER;
    bool callAdmobIntersititialOnFail = false;
    bool shouldResetIntersititialTimeOnReward = false;
    bool CallLpIntersititial = false;
    bool CallLpIntersititialAndAdmobIntersititial = false;
    bool CallAdmobReward = false;
    bool dontDestroyOnLoad = true;

    // Run-time state.
    bool isSdkInitialized = false;
    std::shared_ptr<MediationBannerAd> bannerAd;
    int32_t bannerRetryAttempt = 0;
    int32_t interstitialRetryAttempt = 0;
    int32_t rewardedRetryAttempt = 0;
    bool isBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false;
    bool isInterstitialAdisbeingLoaded = false;
    bool isRewardedAdisbeingLoaded = false;
    bool canDestoryBanner = true;
    std::shared_ptr<MediationInterstitialAd> interstitialAd;
    DateTime currentTime_Interstitial;
    DateTime currentTime_Rewarded = DateTime::MinValue();
    InappReviewManager* iapInstance = nullptr;
    std::function<void()> action;  // the pending reward callback
    // Set by the game scene's interface at its first start in this run: later scene starts
    // show the short loading cover instead of the long splash. Lives here because the
    // controller survives scene loads.
    bool splashCounter = false;

    static inline AdController* instance = nullptr;
    static inline rewardedVideoWatched gaveRewardMethod;
    static inline cancelRewardedAd cancelRewardedAdMethod;
    static inline NoRewardedAd noRewardedVideoMethod;
    static inline reviewDialog reviewDialogMethod;
    static inline SoundDelegate updateGameSoundMethod;
    static inline bannerLoadingFailed bannerLoadingFailedMethod;
    static inline bannerLoadingSuccessful bannerLoadingSuccessfulMethod;
    static inline rewardedAdLoad rewardedAdLoadMethod;
    static inline rewardedAdLoadFailed rewardedAdLoadFailedMethod;
    static inline rewardedAdShowing rewardedAdShowingMethod;
    static inline rewardedAdShowingFailed rewardedAdShowingFailedMethod;

    // The singleton; logs when there is none.
    static AdController* Instance();

    void ShowRewarded(std::function<void()> callback);
    void ShowAd(AdType type);
    void LoadAd(AdType type);
    void ShowBannerAd(BannerAdTypes type);
    void HideBannerAd(BannerAdTypes type);
    void DestroyBannerAd(BannerAdTypes type);
    void ToggleBannerVisibility(bool show);
    bool IsRewardedAdAvailable() const;
    bool IsBannerAdAvailable() const;
    bool IsBannerAdReadyToLoad() const;
    bool IsRewardedAdReadyToLoad() const;
    void ResetInterstitialTime();
    void DecideForReward();
    void NoAdAvailable();
    void PromptRateMenu(GameObject* ratePopUp = nullptr);
    bool isAdsPurchased() const;

    // Engine-scheduled reloads (by name).
    void LoadInterstitial();
    void LoadBanner();

    // A full-screen ad of the game (interstitial, rewarded or a substitute) is on screen; the
    // app-open logic never puts its ad over one.
    static bool IsFullScreenAdShowing();
    static constexpr float kLateRewardGraceSeconds = RewardSession::kLateRewardGraceSeconds;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    static void Describe(TypeBuilder<AdController>& t);

    // Clears the statics (tests, engine reset).
    static void ResetStatics();

    // The showing that may pay a reward; whoever shows such an ad (this controller or the
    // direct network's) opens it. Only an open session can be decided; deciding closes it.
    RewardSession& rewardSession() { return rewardSession_; }
    const RewardSession& rewardSession() const { return rewardSession_; }

private:
    void ConfigureMediation();
    void OnSdkInitialized();
    void LoadMediationInterstitial();
    void ShowInterstitial(bool shouldUseAdDelay);
    // No mediation interstitial to show: the direct network's, or for a reward, none at all.
    void InterstitialFallback(bool substitute);
    void ShowMediationRewarded();
    void RewardedFallback();
    void ShowMediationBanner();
    void HideMediationBanner();
    float BackoffSeconds(int32_t attempts) const;
    void SetFullScreen(bool showing);

    // Mediation rewarded events.
    void RewardedOnAdOpened();
    void RewardedOnAdClosed();
    void RewardedOnAdAvailable();
    void RewardedOnAdShowFailed(const std::string& error);
    void RewardedOnAdRewarded();
    void RewardedOnAdClicked();
    void ImpressionDataReady(const ImpressionData* data);

    // Mediation interstitial events.
    void InterstitialOnAdLoaded(MediationInterstitialAd* ad);
    void InterstitialOnAdLoadFailed(MediationInterstitialAd* ad, const std::string& error);
    void InterstitialOnAdDisplayed(MediationInterstitialAd* ad);
    void InterstitialOnAdDisplayFailed(MediationInterstitialAd* ad, const std::string& error);
    void InterstitialOnAdClosed(MediationInterstitialAd* ad);

    // Banner events.
    void BannerOnAdLoaded(MediationBannerAd* ad);
    void BannerOnAdLoadFailed(MediationBannerAd* ad, const std::string& error);

    // What the game last asked of the mediation banner. A load answers after the fact, so a
    // show asked for before the SDK was ready, or a hide asked for while it loaded, is applied
    // when the banner arrives.
    enum class BannerWish { None, Show, Hide };
    BannerWish bannerWish_ = BannerWish::None;

    RewardSession rewardSession_{[this] { DecideForReward(); }};
    // The mediation interstitial on screen; its close counts even after a newer one loads.
    std::shared_ptr<MediationInterstitialAd> shownInterstitial_;
    bool rewardedShowing_ = false;
    bool isInstance_ = false;
    std::vector<uint64_t> sdkTokens_;  // rewarded and impression subscriptions
};
