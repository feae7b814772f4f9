/*
 * Loads and shows interstitial and rewarded ads from the direct network; other ad kinds end in a
 * log line, in AdController's NoAdAvailable, or in nothing. Once the SDK is initialized, LoadAd
 * schedules the first loads. A loaded ad gets its event handlers and is held until shown, and its
 * close or failure schedules the next load. SDK callbacks move to the main thread before they
 * touch state. Shows of both formats are numbered from one shared counter, and a zero showing
 * field means none is on screen, which is how repeated events are dropped. A show that may pay
 * opens AdController's reward session first, and the payout goes through DecideForReward.
 */
#include "game/ads/AdmobAdController.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdmobInitlizationManager.h"
#include "game/ads/AdsIds.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/ads/DirectInterstitialAd.h"
#include "platform/ads/DirectRewardedAd.h"
#include "platform/ads/MainThreadQueue.h"

namespace {
// The limit is inclusive: a device reporting exactly 512 MB skips both the interstitial and the
// rewarded load.
constexpr int kLowMemoryMegabytes = 512;

// The SDK is asked for main-thread events, but a handler must not trust that.
template <class F>
void AdmobOnMain(AdmobAdController* self, F f) {
    // On the main thread the work runs at once and is finished before the SDK's callback returns;
    // from another thread it waits in the queue.
    if (MainThreadQueue::IsMainThread()) {
        f();
        return;
    }
    // Queued work can outlive the component, so it carries a Ref and is dropped once that reads
    // null. Handlers depend on this when they capture a bare this inside f.
    Ref<AdmobAdController> ref(self);
    MainThreadQueue::Post([ref, f] {
        if (ref) f();
    });
}

// May return null, so callers test the result before reporting.
QuorAnalysisManager* AdmobAnalytics() {
    return QuorAnalysisManager::Instance.get();
}
}  // namespace

// Invoke finds its target by string, so the method names registered here must match the ones
// passed to Invoke below. Renaming a load method means changing both places.
void AdmobAdController::Describe(TypeBuilder<AdmobAdController>& t) {
    t.Field("isLoadingAdmobInterstitialAd", &AdmobAdController::isLoadingAdmobInterstitialAd)
        .Field("interstitialRetryAttempt", &AdmobAdController::interstitialRetryAttempt)
        .Field("isRewardedAdAdBeingLoaded", &AdmobAdController::isRewardedAdAdBeingLoaded)
        .Field("rewardRetryAttempt", &AdmobAdController::rewardRetryAttempt)
        .Field("hasRewardedGaveReward", &AdmobAdController::hasRewardedGaveReward)
        .Field("shouldLoadIntersititialOnInitilization",
               &AdmobAdController::shouldLoadIntersititialOnInitilization)
        .Field("shouldLoadRewardOnInitilization",
               &AdmobAdController::shouldLoadRewardOnInitilization)
        .Field("shouldAdDelay", &AdmobAdController::shouldAdDelay)
        .Field("shouldCallStaticOnFail", &AdmobAdController::shouldCallStaticOnFail)
        .Field("shouldCallRewardedIntersititialOnFail",
               &AdmobAdController::shouldCallRewardedIntersititialOnFail)
        .Method("LoadAd", &AdmobAdController::LoadAd)
        .Method("LoadAdmobInterstitialAd", &AdmobAdController::LoadAdmobInterstitialAd)
        .Method("LoadRewardedAd", &AdmobAdController::LoadRewardedAd)
        .Method("ShowRewardedAd", &AdmobAdController::ShowRewardedAd);
}

// Seconds to wait before the next try: two to the power of the attempt count, with the count held
// between 0 and 6. Count 0 gives 1 second, 3 gives 8, and 9 is cut to 6 and gives 64.
float AdmobAdController::Backoff(int32_t attempts) {
    return std::pow(2.f, float(std::min(6, std::max(0, attempts))));
}

void AdmobAdController::Awake() {
    // It rides on the ad controller's object: the copy each reload of the game scene brings is
    // destroyed with that object and must not take the role, or its end would leave none.
    if (Instance && Instance != this) return;
    Instance = this;
}

void AdmobAdController::Start() {
    if (Instance != this) return;
    // Initialization may finish before or after this start, so the code both subscribes and checks
    // the current state. With the subscription alone, an SDK that was ready earlier would leave
    // the first loads unscheduled.
    AdmobInitlizationManager::admobSdkInitializationAddition.AddBound(this, [this] { LoadAd(); });
    if (AdmobInitlizationManager::instance && AdmobInitlizationManager::instance->sdkInitialized())
        LoadAd();
}

void AdmobAdController::OnDestroy() {
    // A duplicate that gave up in Awake also ends here; the test keeps it from clearing the role
    // of the surviving controller.
    if (Instance == this) Instance = nullptr;
}

void AdmobAdController::LoadAd() {
    // The two first loads are staggered, 2 and 6 seconds after this call, and each has its own
    // switch.
    if (shouldLoadIntersititialOnInitilization) Invoke("LoadAdmobInterstitialAd", 2.f);
    if (shouldLoadRewardOnInitilization) Invoke("LoadRewardedAd", 6.f);
}

// ---------------------------------------------------------------- requests

void AdmobAdController::showAd(AdController::AdType ad, bool shouldUseAdBreak) {
    using T = AdController::AdType;
    // Holds for the non-rewarded kinds only. REWARD_ADMOB below ignores it, so a player who
    // removed ads can still ask for a reward.
    const bool allowed = AdConstants::shouldDisplayAds();
    switch (ad) {
        case T::OPEN_AD:
        case T::STATIC_ADMOB:
        case T::INTERSTITIAL_ADMOB:
            if (!allowed) {
                Debug::Log(std::string("USER has remove ads ") + AdController::Name(ad) +
                           " cannnot be shown");
            } else if (ad == T::INTERSTITIAL_ADMOB) {
                showAdmobInterstitialAd(shouldUseAdBreak);
            } else {
                Debug::Log("Ad not enable");
            }
            break;
        case T::REWARDED_INTERSTITIAL_ADMOB:
            // This kind has no ad behind it, so the request is answered with NoAdAvailable. The
            // rewarded paths rely on that when they pass their failure on to this kind.
            if (AdController::instance) AdController::instance->NoAdAvailable();
            Debug::Log("Ad not enable");
            break;
        case T::REWARD_ADMOB:
            ShowRewardedAd();
            break;
        default:
            break;
    }
}

void AdmobAdController::loadAd(AdController::AdType ad) {
    using T = AdController::AdType;
    const bool allowed = AdConstants::shouldDisplayAds();
    switch (ad) {
        case T::INTERSTITIAL_ADMOB:
            if (allowed) {
                LoadAdmobInterstitialAd();
            } else {
                Debug::Log(std::string("USER has remove ads ") + AdController::Name(ad) +
                           " cannnot be shown");
            }
            break;
        // As in showAd, the rewarded kind is requested whether or not ads were removed.
        case T::REWARD_ADMOB:
            LoadRewardedAd();
            break;
        case T::OPEN_AD:
        case T::STATIC_ADMOB:
        case T::REWARDED_INTERSTITIAL_ADMOB:
            if (allowed) {
                Debug::Log("Ad not enable");
            } else {
                Debug::Log(std::string("USER has remove ads ") + AdController::Name(ad) +
                           " cannnot be shown");
            }
            break;
        default:
            break;
    }
}

void AdmobAdController::ShowBannerAd(AdController::BannerAdTypes type) {
    // No banner is created by this controller, so a request ends in a log entry, and in silence
    // once ads are removed.
    if (type == AdController::BannerAdTypes::BANNER_ADMOB && AdConstants::shouldDisplayAds()) {
        Debug::LogError(std::string(AdController::Name(type)) + " NO ENABLED");
    }
}

void AdmobAdController::HideBannerAd(AdController::BannerAdTypes type) {
    if (type == AdController::BannerAdTypes::BANNER_ADMOB) {
        Debug::LogError(std::string(AdController::Name(type)) + " NO ENABLED");
    }
}

void AdmobAdController::DestroyBannerAd(AdController::BannerAdTypes type) {
    // With no banner object held here, destroying has nothing to release beyond what hiding does.
    HideBannerAd(type);
}

// ---------------------------------------------------------------- interstitial

void AdmobAdController::LoadAdmobInterstitialAd() {
    // Both refusals return before any state changes and schedule no retry, so a later call has to
    // start the load again.
    if (Application::systemMemorySize() <= kLowMemoryMegabytes) {
        Debug::Log("---Stoping Admob Interstitial load Low memory");
        return;
    }
    if (!AdConstants::shouldDisplayAds()) {
        Debug::Log("User has done remove ads");
        return;
    }
    // A held ad that is not on screen is destroyed before its replacement is requested. One on
    // screen is kept, because its close handler compares against this pointer.
    if (interstitialAdmobAd && !interstitialShowing_) {
        interstitialAdmobAd->Destroy();
        interstitialAdmobAd.reset();
    }
    Debug::Log("Loading the admob interstitial ad.");
    isLoadingAdmobInterstitialAd = true;
    // The answer may arrive after this component is destroyed; the Ref then yields null and the
    // answer is ignored.
    Ref<AdmobAdController> self(this);
    DirectInterstitialAd::Load(
        AdsIds::InterstitialAdUnitIdAdmob(), AdRequest{},
        [self](std::shared_ptr<DirectInterstitialAd> ad, const LoadAdError* error) {
            // The text is copied out now so that a posted answer does not need the error pointer
            // later.
            std::string message = error ? error->GetMessage() : std::string();
            // A null ad without an error also counts as failed, which lets OnInterstitialLoaded
            // use the ad without a null test.
            auto answer = [self, ad, message, failed = error != nullptr || !ad] {
                AdmobAdController* c = self.get();
                if (!c) return;
                if (failed) {
                    Debug::Log("admob interstitial ad failed to load an ad with error : " +
                               message);
                    // Counted before the wait is computed, so the first failure in a row waits 2
                    // seconds, the second 4, and from the sixth on 64.
                    ++c->interstitialRetryAttempt;
                    c->Invoke("LoadAdmobInterstitialAd", Backoff(c->interstitialRetryAttempt));
                    return;
                }
                c->OnInterstitialLoaded(ad);
            };
            if (MainThreadQueue::IsMainThread()) {
                answer();
            } else {
                MainThreadQueue::Post(answer);
            }
        });
}

void AdmobAdController::OnInterstitialLoaded(std::shared_ptr<DirectInterstitialAd> ad) {
    Debug::Log("admob interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    // A successful load ends the run of failures, so the next failure starts again from the
    // shortest wait.
    interstitialRetryAttempt = 0;
    interstitialAdmobAd = ad;
    isLoadingAdmobInterstitialAd = false;
    // The handlers are stored in the ad's own events. A shared pointer captured there would make
    // the ad keep itself alive, so they hold a weak one and lock it when called.
    std::weak_ptr<DirectInterstitialAd> weak = ad;
    ad->OnAdPaid.AddBound(this, [this, weak](const AdValue& value) {
        AdmobOnMain(this, [weak, value] {
            Debug::Log("admob interstitial ad paid {} {}.", value.Value, value.CurrencyCode);
            auto a = weak.lock();
            if (AdmobAnalytics() && a)
                AdmobAnalytics()->PaidAdAnalytics("INTERSTITIAL_ADMOB", a->GetResponseInfo(),
                                                  value);
        });
    });
    ad->OnAdImpressionRecorded.AddBound(this, [this] {
        AdmobOnMain(this, [] { Debug::Log("admob interstitial ad recorded an impression."); });
    });
    ad->OnAdClicked.AddBound(this, [this] {
        AdmobOnMain(this, [] { Debug::Log("admob interstitial ad was clicked."); });
    });
    ad->OnAdFullScreenContentOpened.AddBound(this, [this] {
        AdmobOnMain(this, [] { Debug::Log("admob interstitial ad full screen content opened."); });
    });
    ad->OnAdFullScreenContentClosed.AddBound(this, [this, weak] {
        AdmobOnMain(this, [this, weak] {
            auto a = weak.lock();
            // Only the close of the show on screen counts; a repeat changes nothing.
            if (!a || interstitialShowing_ == 0 || a != interstitialAdmobAd) return;
            // Cleared before anything else runs, so a second close or a failure event for this
            // show stops at the test above.
            interstitialShowing_ = 0;
            Debug::Log("admob interstitial Ad full screen content closed.");
            AdConstants::IsAdWasShowing = true;
            if (shouldAdDelay && AdController::instance)
                AdController::instance->ResetInterstitialTime();
            // The interstitial stood in for a rewarded ad, so closing it counts as earning the
            // reward. The session must still belong to the direct network; otherwise nothing is
            // paid here.
            if (AdConstants::isShowingLPIntersititialReward) {
                AdController* c = AdController::instance;
                if (c && c->rewardSession().IsOf(RewardSession::Source::Direct)) {
                    // Set before DecideForReward, in the same order as OnRewardEarned uses.
                    AdConstants::sawRewarded = true;
                    c->DecideForReward();
                }
                AdConstants::isShowingLPIntersititialReward = false;
            }
            // A shown ad is spent, so its replacement is requested 2 seconds after the close.
            Invoke("LoadAdmobInterstitialAd", 2.f);
        });
    });
    ad->OnAdFullScreenContentFailed.AddBound(this, [this, weak](const AdError& error) {
        // The message is copied in the capture because the error reference is valid only during
        // the callback, while the work may run later.
        AdmobOnMain(this, [this, weak, message = error.GetMessage()] {
            auto a = weak.lock();
            if (!a || interstitialShowing_ == 0 || a != interstitialAdmobAd) return;
            interstitialShowing_ = 0;
            Debug::Log("admob interstitial ad failed to open full screen content with error : " +
                       message);
            if (AdConstants::isShowingLPIntersititialReward) {
                // The failed substitute's session is given up first, because ShowRewardedAd opens
                // a new one if it has an ad. If it has none, it reports that itself.
                if (AdController::instance) AdController::instance->rewardSession().Abandon();
                ShowRewardedAd();
                AdConstants::isShowingLPIntersititialReward = false;
            } else if (shouldCallStaticOnFail) {
                showAd(AdController::AdType::STATIC_ADMOB, false);
            }
            // The count was reset when this ad loaded, so with no failed load since then the wait
            // is 1 second.
            Invoke("LoadAdmobInterstitialAd", Backoff(interstitialRetryAttempt));
        });
    });
}

void AdmobAdController::showAdmobInterstitialAd(bool shouldUseAdDelayCheck) {
    // Marks an interstitial shown in place of a rewarded ad. It skips the remove-ads test, is
    // reported under another kind, opens a reward session, and pays on close.
    const bool substitute = AdConstants::isShowingLPIntersititialReward;
    if (isLoadingAdmobInterstitialAd) {
        Debug::Log("Admob Intersititial already loading show call cancel");
    } else if (interstitialAdmobAd && interstitialAdmobAd->CanShowAd() &&
               interstitialShowing_ == 0) {
        if (!substitute && !AdConstants::shouldDisplayAds()) {
            Debug::Log("Remove ad done interstitial call cancel");
            return;
        }
        AdController* c = AdController::instance;
        // The comparison is strict: with a delay of 30 and a stored time of 12:00:00, a request at
        // exactly 12:00:30 is still refused and one just after it passes.
        if (shouldUseAdDelayCheck && shouldAdDelay && c &&
            !(DateTime::UtcNow() > c->currentTime_Interstitial.AddSeconds(AdConstants::adDelay))) {
            Debug::Log("-------- Admob Interstitial Ad retur due to ad delay --------");
            return;
        }
        AdConstants::IsAdWasShowing = true;
        if (auto* a = AdmobAnalytics()) {
            a->AdAnalysis(substitute ? AdController::AdType::REWARDED_INTERSTITIAL_ADMOB
                                     : AdController::AdType::INTERSTITIAL_ADMOB);
        }
        AdConstants::resumeFromAds = true;
        // Opened before Show, so that a close arriving during that call already finds a session to
        // decide. Ordinary interstitials open none.
        if (substitute && c) c->rewardSession().Begin(RewardSession::Source::Direct);
        // Must be set before Show, since the close and failure handlers ignore events while this
        // is zero.
        interstitialShowing_ = ++lastShow_;
        interstitialAdmobAd->Show();
        Debug::Log("------ Showing admob interstitial AD: -------");
        return;
    } else {
        Debug::Log("-------admob interstitial AD IS NOT READY YET ------- ");
        LoadAdmobInterstitialAd();
    }
    // Reached when no interstitial could be shown. A player waiting for a reward is passed on to a
    // rewarded ad, and the substitute flag is cleared so the next interstitial counts as an
    // ordinary one.
    if (AdConstants::isShowingLPIntersititialReward && AdController::instance) {
        ShowRewardedAd();
        AdConstants::isShowingLPIntersititialReward = false;
    }
}

// ---------------------------------------------------------------- rewarded

void AdmobAdController::LoadRewardedAd() {
    if (Application::systemMemorySize() <= kLowMemoryMegabytes) {
        Debug::Log("---Stoping Admob Rewarded load Low memory");
        return;
    }
    // One request at a time: a scheduled retry that meets a load already under way does nothing.
    if (isRewardedAdAdBeingLoaded) return;
    if (rewardedAd && rewardedShowing_ == 0) {
        rewardedAd->Destroy();
        rewardedAd.reset();
    }
    Debug::Log("Loading rewarded interstitial ad.");
    isRewardedAdAdBeingLoaded = true;
    Ref<AdmobAdController> self(this);
    DirectRewardedAd::Load(
        AdsIds::RewardAdUnitIdAdmob(), AdRequest{},
        [self](std::shared_ptr<DirectRewardedAd> ad, const LoadAdError* error) {
            bool hasError = error != nullptr;
            std::string message = error ? error->GetMessage() : std::string();
            auto answer = [self, ad, hasError, message] {
                AdmobAdController* c = self.get();
                if (!c) return;
                // Both failure forms end in RewardedLoadFailed, so the loading flag is released
                // whichever way the SDK reports it.
                if (hasError) {
                    Debug::Log("Rewarded ad failed to load an ad with error : " + message);
                    c->RewardedLoadFailed();
                } else if (!ad) {
                    Debug::Log(
                        "Unexpected error: Rewarded load event fired with null ad and null error.");
                    c->RewardedLoadFailed();
                } else {
                    c->OnRewardedLoaded(ad);
                }
            };
            if (MainThreadQueue::IsMainThread()) {
                answer();
            } else {
                MainThreadQueue::Post(answer);
            }
        });
}

void AdmobAdController::RewardedLoadFailed() {
    Debug::Log("(------ LOAD FAILED REWARDED AD ------");
    // Must be cleared before the retry runs, or LoadRewardedAd would return at its loading test
    // and the retries would stop.
    isRewardedAdAdBeingLoaded = false;
    ++rewardRetryAttempt;
    Invoke("LoadRewardedAd", Backoff(rewardRetryAttempt));
}

void AdmobAdController::OnRewardedLoaded(std::shared_ptr<DirectRewardedAd> ad) {
    Debug::Log("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    rewardedAd = ad;
    Debug::Log("(------ REWARDED AD LOADED ------");
    isRewardedAdAdBeingLoaded = false;
    // Back to zero, so the reload after this ad closes waits 2 seconds: the close handler raises
    // the count to 1 first.
    rewardRetryAttempt = 0;
    std::weak_ptr<DirectRewardedAd> weak = ad;
    ad->OnAdPaid.AddBound(this, [this, weak](const AdValue& value) {
        AdmobOnMain(this, [weak, value] {
            auto a = weak.lock();
            if (AdmobAnalytics() && a)
                AdmobAnalytics()->PaidAdAnalytics("REWARD_ADMOB", a->GetResponseInfo(), value);
        });
    });
    ad->OnAdImpressionRecorded.AddBound(this, [this] {
        AdmobOnMain(this, [] { Debug::Log("Rewarded ad recorded an impression."); });
    });
    ad->OnAdClicked.AddBound(
        this, [this] { AdmobOnMain(this, [] { Debug::Log("Rewarded ad was clicked."); }); });
    ad->OnAdFullScreenContentOpened.AddBound(this, [this] {
        AdmobOnMain(this, [this] {
            Debug::Log("(------ SHOWING REWARDED AD ------");
            isRewardedAdAdBeingLoaded = false;
        });
    });
    ad->OnAdFullScreenContentClosed.AddBound(this, [this, weak] {
        AdmobOnMain(this, [this, weak] {
            auto a = weak.lock();
            if (!a || rewardedShowing_ == 0 || a != rewardedAd) return;
            // Ends the show for the event handlers but leaves lastShow_ alone, so OnRewardEarned
            // can still match a reward that arrives after the close.
            rewardedShowing_ = 0;
            Debug::Log("(------ CLOSED REWARDED AD ------");
            // A reward that the SDK sends after the close still pays, once, for a moment.
            if (AdController* c = AdController::instance)
                c->rewardSession().AwaitLateReward(false, Time::realtimeSinceStartup);
            isRewardedAdAdBeingLoaded = false;
            ++rewardRetryAttempt;
            Invoke("LoadRewardedAd", Backoff(rewardRetryAttempt));
        });
    });
    ad->OnAdFullScreenContentFailed.AddBound(this, [this, weak](const AdError&) {
        AdmobOnMain(this, [this, weak] {
            auto a = weak.lock();
            if (!a || rewardedShowing_ == 0 || a != rewardedAd) return;
            rewardedShowing_ = 0;
            Debug::Log("(------ SHOWING FAILED REWARDED AD ------");
            if (AdController* c = AdController::instance) {
                // Another source may have opened its own session by now; only one belonging to the
                // direct network is given up here.
                if (c->rewardSession().IsOf(RewardSession::Source::Direct))
                    c->rewardSession().Abandon();
            }
            hasRewardedGaveReward = false;
            isRewardedAdAdBeingLoaded = false;
            ++rewardRetryAttempt;
            Invoke("LoadRewardedAd", Backoff(rewardRetryAttempt));
            // Either branch tells AdController that no ad is available; the switch only decides
            // whether the answer passes through showAd first.
            if (shouldCallRewardedIntersititialOnFail) {
                showAd(AdController::AdType::REWARDED_INTERSTITIAL_ADMOB, false);
            } else if (AdController::instance) {
                AdController::instance->NoAdAvailable();
            }
        });
    });
}

void AdmobAdController::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->CanShowAd() && rewardedShowing_ == 0) {
        // The results of the previous show are wiped before this one starts, so an old reward
        // cannot be read as belonging to it.
        AdConstants::sawRewarded = false;
        hasRewardedGaveReward = false;
        isRewardedAdAdBeingLoaded = false;
        AdConstants::resumeFromAds = true;
        if (AdController* c = AdController::instance)
            c->rewardSession().Begin(RewardSession::Source::Direct);
        // The callback keeps its own copy of the show number. If it was made for show 4 and show 5
        // has begun since, OnRewardEarned sees 4 against 5 and drops it. Interstitial shows
        // advance the same counter.
        uint64_t show = rewardedShowing_ = ++lastShow_;
        rewardedAd->Show([this, show](const Reward&) {
            AdmobOnMain(this, [this, show] { OnRewardEarned(show); });
        });
        return;
    }
    // Nothing can be shown now. A load is started if none is running, but its ad is only kept for
    // a later request, so the caller is told at once that there is no ad.
    if (isRewardedAdAdBeingLoaded) {
        Debug::Log("Add being loaded");
    } else {
        hasRewardedGaveReward = false;
        LoadRewardedAd();
    }
    if (shouldCallRewardedIntersititialOnFail) {
        showAd(AdController::AdType::REWARDED_INTERSTITIAL_ADMOB, false);
    } else if (AdController::instance) {
        AdController::instance->NoAdAvailable();
    }
}

void AdmobAdController::OnRewardEarned(uint64_t show) {
    // One payment per show, and only for the show this controller put on screen.
    if (show != lastShow_ || rewardPaidFor_ == show) return;
    AdController* c = AdController::instance;
    // The number test above is not enough: the session may have been given up, decided, or taken
    // by another source, and then this reward pays nothing.
    if (!c || !c->rewardSession().IsOf(RewardSession::Source::Direct)) return;
    // Recorded before DecideForReward runs, so a repeated reward event for the same show is
    // refused even if it arrives during the payout.
    rewardPaidFor_ = show;
    AdConstants::sawRewarded = true;
    hasRewardedGaveReward = true;
    c->DecideForReward();
    Debug::Log("Admob Rewarded  gave rewarded : ");
}
