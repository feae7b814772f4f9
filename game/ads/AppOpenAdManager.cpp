/*
 * Keeps one app-open ad and moves it through load, show and reload. LoadAd() asks for the current
 * tier; a failure steps to the next, and a success stores the ad with its time and may show it at
 * once. ShowAdIfAvailable() hooks up the ad's events, and its close or failure drops the ad and
 * loads another. SDK answers are posted to the main thread and carry a generation number, so those
 * meant for a manager that has been reset are ignored.
 */
#include "game/ads/AppOpenAdManager.h"

#include "engine/core/Debug.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/ads/DirectAppOpenAd.h"
#include "platform/ads/MainThreadQueue.h"

namespace {
std::unique_ptr<AppOpenAdManager> g_manager;
// Rises both when a manager is made and when it is reset. A manager made as 1 is reset at 2 and
// its successor gets 3, so a late answer carrying 1 matches nothing.
uint64_t g_generation = 0;

// Identifiers stay out of the log; the setting's name says which unit it was.
const char* TierSettingName(int32_t tier) {
    switch (tier) {
        case 2:
            return "direct.appOpenTier2";
        case 3:
            return "direct.appOpenTier3";
        default:
            return "direct.appOpenTier1";
    }
}

// Tests the pointer as well, because after a reset there may be no manager until the next
// Instance() call.
bool IsCurrent(uint64_t generation) {
    return g_manager && generation == g_generation;
}
}  // namespace

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!g_manager) {
        g_manager = std::make_unique<AppOpenAdManager>();
        g_manager->generation_ = ++g_generation;
    }
    return *g_manager;
}

void AppOpenAdManager::ResetInstance() {
    g_manager.reset();
    ++g_generation;
    ConfigOpenApp = true;
    ConfigResumeApp = true;
}

// Age must be strictly below the limit: 14399 seconds is still fresh, 14400 is not. Without an ad
// the load time is not looked at.
bool AppOpenAdManager::IsAdAvailable() const {
    return ad && DateTime::UtcNow().SecondsSince(loadTime) < kAdLifetimeSeconds;
}

const std::string& AppOpenAdManager::TierAdUnit(int32_t tier) const {
    switch (tier) {
        case 2:
            return AdsIds::AppOpenAdTier2();
        case 3:
            return AdsIds::AppOpenAdTier3();
        default:
            return AdsIds::AppOpenAdTier1();
    }
}

void AppOpenAdManager::LoadAd() {
    // Tier and generation are captured by value, so the answer reports the tier it was asked for
    // and can be matched to its manager.
    const int32_t tier = tierIndex;
    const uint64_t gen = generation_;
    DirectAppOpenAd::Load(
        TierAdUnit(tier), AdRequest{},
        [gen, tier](std::shared_ptr<DirectAppOpenAd> loaded, const LoadAdError* error) {
            // The message is copied out here because the error pointer belongs to the SDK's
            // callback, while the posted task may run after it.
            std::string reason = error ? error->GetMessage() : std::string("no ad returned");
            bool ok = loaded && !error;
            MainThreadQueue::RunOnMainThread([gen, tier, loaded, reason, ok] {
                if (!IsCurrent(gen)) return;
                if (ok) {
                    g_manager->OnLoaded(loaded);
                } else {
                    g_manager->OnLoadFailed(tier, reason);
                }
            });
        });
}

// Walks the tiers one failure at a time: 1 fails and 2 is loaded, 2 fails and 3 is loaded, 3 fails
// and the index goes back to 1 without another request. The chain then rests until something calls
// LoadAd() again.
void AppOpenAdManager::OnLoadFailed(int32_t tier, const std::string& reason) {
    Debug::Log("Failed to load AOA tier {} - id: {}. Reason: {}", tier, TierSettingName(tier),
               reason);
    ++tierIndex;
    if (tierIndex > 3) {
        tierIndex = 1;
        return;
    }
    LoadAd();
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<DirectAppOpenAd> loaded) {
    ad = std::move(loaded);
    tierIndex = 1;
    loadTime = DateTime::UtcNow();
    AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance();
    if (launcher && launcher->showShowOpenAdOnOpen && ConfigOpenApp) {
        ShowAdIfAvailable();
        // Cleared even if the call above showed nothing, so only the first ad loaded with this
        // switch on gets the launch showing; later loads are just held.
        launcher->showShowOpenAdOnOpen = false;
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!AdConstants::shouldDisplayAds()) return;
    // A missing or expired ad is replaced rather than shown.
    if (!IsAdAvailable()) {
        LoadAd();
        return;
    }
    // Never over the game's own full-screen ad, nor over another app-open ad.
    if (isShowingAd || AdController::IsFullScreenAdShowing()) return;
    std::shared_ptr<DirectAppOpenAd> shown = ad;
    // The handlers are stored in the ad itself; a strong pointer in them would make the ad own
    // itself and never be freed.
    std::weak_ptr<DirectAppOpenAd> weak = shown;
    const uint64_t gen = generation_;
    // Wraps each handler so that it runs on the main thread, and only if the same manager still
    // exists by then.
    auto onMain = [gen](auto fn) {
        MainThreadQueue::RunOnMainThread([gen, fn] {
            if (IsCurrent(gen)) fn(*g_manager);
        });
    };
    shown->OnAdFullScreenContentClosed += [onMain, weak] {
        onMain([weak](AppOpenAdManager& m) {
            auto a = weak.lock();
            if (!a || a != m.ad) return;  // a repeated close
            AdConstants::resumeFromAds = false;
            m.ad.reset();
            m.isShowingAd = false;
            m.LoadAd();
        });
    };
    // Ends like a close: the ad is dropped and the next one requested. Without clearing
    // isShowingAd here, one failed show would block all later ones.
    shown->OnAdFullScreenContentFailed += [onMain, weak](const AdError& error) {
        onMain([weak, message = error.GetMessage()](AppOpenAdManager& m) {
            auto a = weak.lock();
            if (!a || a != m.ad) return;
            AdConstants::resumeFromAds = false;
            Debug::Log("Failed to present the ad (reason: {})", message);
            m.ad.reset();
            m.isShowingAd = false;
            m.LoadAd();
        });
    };
    // The flag makes AppOpenAdLauncher treat the next return to the foreground as the end of this
    // ad, not as a reason to show another.
    shown->OnAdFullScreenContentOpened += [onMain] {
        onMain([](AppOpenAdManager& m) {
            AdConstants::resumeFromAds = true;
            m.isShowingAd = true;
        });
    };
    shown->OnAdImpressionRecorded += [] {};
    shown->OnAdPaid += [onMain, weak](const AdValue& value) {
        onMain([weak, value](AppOpenAdManager&) {
            auto a = weak.lock();
            // Revenue is reported only while the ad still exists, since its response info is read
            // from it; the log line is written either way.
            if (auto* q = QuorAnalysisManager::Instance.get(); q && a) {
                q->PaidAdAnalytics("OPEN_AD", a->GetResponseInfo(), value);
            }
            Debug::Log("Received paid event. (currency: {}, value: {}", value.CurrencyCode,
                       value.Value);
        });
    };
    if (auto* q = QuorAnalysisManager::Instance.get()) q->AdAnalysis(AdController::AdType::OPEN_AD);
    // Marked at once, not at "opened": a second request in between must not show it again.
    isShowingAd = true;
    shown->Show();
}
