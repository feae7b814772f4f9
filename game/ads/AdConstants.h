/*
 * Holds process-wide ad state next to the functions that read the stored flags; all of it is
 * static, so no object is needed. The plain switches live in memory and start from the values
 * below, while the flags behind the keys live in the settings store. Some switches carry the
 * progress of one ad: AdController sets them when it shows the ad and reads them in later
 * callbacks, on the main thread and without a lock.
 */
#pragma once
// The ad switches, pacing values and stored flags every ad decision consults.

#include <cstdint>
#include <string>

class AdConstants {
public:
    static inline bool shouldShowRateMenu = false;
    static inline bool isfirstTime = false;
    static inline bool isLowEndDevice = false;
    static inline bool limitAds = false;
    static inline bool showBannerAd = true;
    static inline bool showAdaptiveBannerAd = true;
    static inline bool showNativeBannerAd = true;
    static inline bool showStaticAd = true;
    static inline bool showInterstitialAd = true;
    static inline bool showRewardedInterstitialAd = true;
    static inline bool showRewardedAd = true;
    static inline bool showApplovinAppOpen = true;
    static inline bool showAdmobAppOpen = true;
    static inline int32_t adDelay = 10;       // seconds between interstitials
    static inline int32_t AdDelayReward = 1;  // seconds between rewarded ads
    // True while an interstitial stands in for a rewarded ad: it then ignores the ads-disabled
    // flag and the delay.
    static inline bool isShowingLPIntersititialReward = false;
    // The verdict DecideForReward reads: true pays, false cancels.
    static inline bool sawRewarded = false;
    static inline bool resumeFromAds = false;
    static inline bool IsAdWasShowing = false;
    static inline bool isUiOverNgui = false;
    static inline bool showAppOpenAfterAd = false;
    // Divisor in CanShowFirstAppOpen: 2 lets every second session through, 0 none.
    static inline int32_t firstAppOpenSession = 2;

    static constexpr const char* ADS_KEY = "ADS_KEY";
    static constexpr const char* RATE_KEY = "RATE_KEY";
    static constexpr const char* CP_MENU_KEY = "CP_Menu";
    static constexpr const char* GAME_SESSION_KEY = "GameSession";

    static bool shouldDisplayAds();
    static void disableAds();
    static void EnableAds();
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();
    static bool shouldDisplayCPMenu();
    static int32_t getGameSession();
    static void CountGameSession();
    static bool CanShowFirstAppOpen();
    static bool isInternetReachable();
    static bool GetInternetStatus() { return isInternetReachable(); }
    static void EnableGC();
    static void DebugGreen(const std::string& message);
    static std::string Colorize(const std::string& text, const std::string& color, bool bold);

    // The defaults of a fresh start (tests, engine reset).
    static void ResetStatics();
};
