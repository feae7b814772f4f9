/*
 * Chooses which ad source answers a request and turns SDK callbacks into at most one reward
 * decision for each ad shown. Requests go to the mediation SDK or, with callOnlyAdmob or an ADMOB
 * type, to AdmobAdController. Callbacks move to the main thread, are matched with the ad they
 * belong to, and then change the shared state: the reward session, the loading and showing flags,
 * and the AdConstants statics. A rewarded request that can't be served passes through
 * RewardedFallback and perhaps InterstitialFallback. Awake has to run first, since it subscribes
 * the callbacks and starts the SDK.
 */
#include "game/ads/AdController.h"

#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdmobAdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/ConsentAnswer.h"
#include "game/ads/IAPManager.h"
#include "game/ads/InappReviewManager.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/ads/ImpressionData.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/MediationInterstitialAd.h"
#include "platform/ads/MediationSdk.h"

namespace {
// SDK callbacks may come from an SDK thread; everything below runs on the main thread.
template <class F>
void OnMain(AdController* self, F f) {
    // On the main thread f runs before OnMain returns, so a callback raised inside an SDK call
    // changes state before the caller reaches its next line.
    if (MainThreadQueue::IsMainThread()) {
        f();
        return;
    }
    // The controller may be destroyed between the post and the run; the Ref then tests false and
    // the call is dropped. It covers the controller alone, so handlers given an ad pointer compare
    // it with the ad they hold before using it.
    Ref<AdController> ref(self);
    MainThreadQueue::Post([ref, f] {
        if (ref) f();
    });
}

// Can be null when no analytics manager exists; the callers here test the result.
QuorAnalysisManager* Analytics() {
    return QuorAnalysisManager::Instance.get();
}

// Faults of the ad code and of reward callbacks stay here, logged.
template <class F>
void Guard(const char* what, F&& f) {
    // Subscribers and reward callbacks are other people's code. Catching here lets DecideForReward
    // carry on, so a gaveRewardMethod subscriber that throws doesn't keep the requester's own
    // callback from running.
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("{} failed: {}", what, e.what());
    } catch (...) {
        Debug::LogError("{} failed", what);
    }
}
}  // namespace

AdController* AdController::Instance() {
    // The message is only a hint: null is still returned, and the caller has to test for it.
    if (!instance) {
        Debug::Log(
            "AdController instance is null. Make sure the instance is initialized before "
            "accessing it.");
    }
    return instance;
}

// The strings matter beyond this table: Invoke further down schedules "LoadInterstitial" and
// "LoadBanner" by name, so a renamed entry must be changed in those calls too.
void AdController::Describe(TypeBuilder<AdController>& t) {
    t.Field("callOnlyAdmob", &AdController::callOnlyAdmob)
        .Field("isAdaptiveBanner", &AdController::isAdaptiveBanner)
        .Field("shouldBannerIgnoreNotchArea", &AdController::shouldBannerIgnoreNotchArea)
        .Field("showBannerOnIntialization", &AdController::showBannerOnIntialization)
        .Field("bannerPosition", &AdController::bannerPosition)
        .Field("callAdmobIntersititialOnFail", &AdController::callAdmobIntersititialOnFail)
        .Field("shouldResetIntersititialTimeOnReward",
               &AdController::shouldResetIntersititialTimeOnReward)
        .Field("CallLpIntersititial", &AdController::CallLpIntersititial)
        .Field("CallLpIntersititialAndAdmobIntersititial",
               &AdController::CallLpIntersititialAndAdmobIntersititial)
        .Field("CallAdmobReward", &AdController::CallAdmobReward)
        .Field("dontDestroyOnLoad", &AdController::dontDestroyOnLoad)
        .Field("isSdkInitialized", &AdController::isSdkInitialized)
        .Field("bannerRetryAttempt", &AdController::bannerRetryAttempt)
        .Field("interstitialRetryAttempt", &AdController::interstitialRetryAttempt)
        .Field("rewardedRetryAttempt", &AdController::rewardedRetryAttempt)
        .Field("isBannerAdShowing", &AdController::isBannerAdShowing)
        .Field("isBannerAdisbeingLoaded", &AdController::isBannerAdisbeingLoaded)
        .Field("isInterstitialAdisbeingLoaded", &AdController::isInterstitialAdisbeingLoaded)
        .Field("isRewardedAdisbeingLoaded", &AdController::isRewardedAdisbeingLoaded)
        .Field("canDestoryBanner", &AdController::canDestoryBanner)
        .Method("LoadInterstitial", &AdController::LoadInterstitial)
        .Method("LoadBanner", &AdController::LoadBanner)
        .Method("ResetInterstitialTime", &AdController::ResetInterstitialTime)
        .Method("DecideForReward", &AdController::DecideForReward)
        .Method("NoAdAvailable", &AdController::NoAdAvailable);
}

// Subscribers go together with the instance, so listeners from an earlier run are not called by
// the next controller. They have to subscribe again after this.
void AdController::ResetStatics() {
    instance = nullptr;
    gaveRewardMethod.Clear();
    cancelRewardedAdMethod.Clear();
    noRewardedVideoMethod.Clear();
    reviewDialogMethod.Clear();
    updateGameSoundMethod.Clear();
    bannerLoadingFailedMethod.Clear();
    bannerLoadingSuccessfulMethod.Clear();
    rewardedAdLoadMethod.Clear();
    rewardedAdLoadFailedMethod.Clear();
    rewardedAdShowingMethod.Clear();
    rewardedAdShowingFailedMethod.Clear();
}

// ---------------------------------------------------------------- start-up

void AdController::Awake() {
    // A second controller removes its whole game object and leaves before it counts a session,
    // subscribes or starts the SDK. The first one keeps running.
    if (instance && instance != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
    isInstance_ = true;
    if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());

    AdConstants::CountGameSession();
    // Comes before sdk.Init at the end of Awake, so that consent and metadata have been handed
    // over when initialisation begins.
    ConfigureMediation();

    isBannerAdShowing = false;
    // Starts the delay at launch: with adDelay at 10, an interstitial that respects the delay
    // can't appear in the first ten seconds.
    ResetInterstitialTime();
    isInterstitialAdisbeingLoaded = false;

    // These events are static and outlive the controller, so each token is kept for OnDestroy to
    // unsubscribe with.
    auto token = [this](auto& event, auto fn) { sdkTokens_.push_back(event.AddBound(this, fn)); };
    token(MediationSdk::RewardedVideoOnAdOpenedEvent,
          [this] { OnMain(this, [this] { RewardedOnAdOpened(); }); });
    token(MediationSdk::RewardedVideoOnAdClosedEvent,
          [this] { OnMain(this, [this] { RewardedOnAdClosed(); }); });
    token(MediationSdk::RewardedVideoOnAdAvailableEvent,
          [this] { OnMain(this, [this] { RewardedOnAdAvailable(); }); });
    token(MediationSdk::RewardedVideoOnAdShowFailedEvent,
          [this](const std::string& e) { OnMain(this, [this, e] { RewardedOnAdShowFailed(e); }); });
    token(MediationSdk::RewardedVideoOnAdRewardedEvent,
          [this] { OnMain(this, [this] { RewardedOnAdRewarded(); }); });
    token(MediationSdk::RewardedVideoOnAdClickedEvent,
          [this] { OnMain(this, [this] { RewardedOnAdClicked(); }); });
    token(MediationSdk::ImpressionDataReadyEvent, [this](const ImpressionData* data) {
        // The data lives only for the call; keep a copy for a hop to the main thread.
        if (MainThreadQueue::IsMainThread()) {
            ImpressionDataReady(data);
            return;
        }
        std::optional<ImpressionData> copy;
        if (data) copy = *data;
        // The copy travels inside the lambda, so the pointer handed on is valid for the length of
        // the call. A null from the SDK arrives as null.
        OnMain(this, [this, copy] { ImpressionDataReady(copy ? &*copy : nullptr); });
    });

    // The engine has no screen-sleep control; the front ends keep the display on.

    iapInstance = GetComponent<InappReviewManager>();
    // The field holds the review manager, whatever its name suggests; one is added when the object
    // carries none.
    if (!iapInstance) iapInstance = gameObject()->AddComponent<InappReviewManager>();

    MediationSdk& sdk = MediationSdk::Current();
    sdk.SetMetaData("is_child_directed", "false");
    ConsentAnswer::TellMediation(sdk);
    sdk.ValidateIntegration();
    // Init may answer after this controller is gone, so both callbacks test a Ref first. The inner
    // lambda can hold the raw pointer because OnMain keeps a Ref of its own across the thread hop.
    Ref<AdController> self(this);
    sdk.Init(
        AdsIds::SDKKey(), {"REWARDED"},
        [self] {
            if (self) OnMain(self.get(), [s = self.get()] { s->OnSdkInitialized(); });
        },
        [self](const std::string& error) {
            if (self) OnMain(self.get(), [error] { Debug::Log("Initialization error: " + error); });
        });
}

void AdController::ConfigureMediation() {
    MediationSdk& sdk = MediationSdk::Current();
    ConsentAnswer::TellMediation(sdk);
    sdk.SetMetaData("is_child_directed", "false");
    sdk.SetPauseGame(true);
    static const char* pairs[][2] = {
        {"is_deviceid_optout", "false"},
        {"is_child_directed", "false"},
        {"BidMachine_COPPA", "true"},
        {"Yandex_COPPA", "true"},
        {"Meta_Mixed_Audience", "true"},
        {"UnityAds_coppa", "true"},
        {"Pangle_COPPA", "0"},
        {"Mintegral_COPPA", "true"},
        {"Vungle_coppa", "true"},
        {"InMobi_AgeRestricted", "false"},
        {"AdMob_TFCD", "false"},
        {"DT_IsChild", "false"},
        {"DT_COPPA", "true"},
    };
    for (const auto& p : pairs)
        sdk.SetMetaData(p[0], p[1]);
}

// The start-up loads wait for this callback. The banner is shown only if the start-up setting asks
// for it, while the interstitial is fetched ahead so that a later ShowAd can find one ready. Both
// calls do nothing further when ads are disabled.
void AdController::OnSdkInitialized() {
    isSdkInitialized = true;
    if (showBannerOnIntialization) ShowBannerAd(BannerAdTypes::BANNER);
    LoadInterstitial();
}

void AdController::OnApplicationPause(bool paused) {
    // Awake sets isInstance_ only on the controller it keeps, so a duplicate waiting for its
    // destruction doesn't report the same pause again.
    if (isInstance_) MediationSdk::Current().OnApplicationPause(paused);
}

void AdController::Update() {
    // Uses real time because a full-screen ad may pause the game; AwaitLateReward is given its
    // starting time from the same clock.
    rewardSession_.Tick(Time::realtimeSinceStartup);
}

void AdController::OnDestroy() {
    // The list doesn't record which event a token came from, so each token is offered to all the
    // events subscribed in Awake.
    for (uint64_t t : sdkTokens_) {
        MediationSdk::RewardedVideoOnAdOpenedEvent -= t;
        MediationSdk::RewardedVideoOnAdClosedEvent -= t;
        MediationSdk::RewardedVideoOnAdAvailableEvent -= t;
        MediationSdk::RewardedVideoOnAdShowFailedEvent -= t;
        MediationSdk::RewardedVideoOnAdRewardedEvent -= t;
        MediationSdk::RewardedVideoOnAdClickedEvent -= t;
        MediationSdk::ImpressionDataReadyEvent -= t;
    }
    sdkTokens_.clear();
    // A duplicate must leave the statics alone, or its removal would cut the running controller
    // off from its subscribers.
    if (instance == this) ResetStatics();
}

// ---------------------------------------------------------------- requests

void AdController::ShowRewarded(std::function<void()> callback) {
    // The callback is stored rather than passed along, because the ad that finally earns the
    // reward may be a substitute. DecideForReward takes it out when it pays. A new request
    // replaces one still waiting, and an empty callback is allowed.
    action = std::move(callback);
    ShowAd(AdType::REWARDED);
}

void AdController::ShowAd(AdType type) {
    // Tested by the interstitial cases only: rewarded types ignore it and still work after
    // disableAds.
    const bool allowed = AdConstants::shouldDisplayAds();
    // Null when no AdmobAdController exists; requests meant for it are then dropped without a
    // message.
    AdmobAdController* direct = AdmobAdController::Instance;
    switch (type) {
        case AdType::STATIC:
            // STATIC shares the mediation interstitial with INTERSTITIAL but doesn't look at
            // callOnlyAdmob.
            if (allowed) ShowInterstitial(true);
            break;
        case AdType::INTERSTITIAL:
            if (!allowed) break;
            if (callOnlyAdmob) {
                if (direct) direct->showAd(AdType::INTERSTITIAL_ADMOB, true);
            } else {
                ShowInterstitial(true);
            }
            break;
        case AdType::REWARDED:
            if (callOnlyAdmob) {
                if (direct) direct->showAd(AdType::REWARD_ADMOB, false);
            } else {
                ShowMediationRewarded();
            }
            break;
        case AdType::INTERSTITIAL_ADMOB:
            if (allowed && direct) direct->showAd(AdType::INTERSTITIAL_ADMOB, true);
            break;
        case AdType::REWARDED_INTERSTITIAL_ADMOB:
            if (direct) direct->showAd(AdType::REWARDED_INTERSTITIAL_ADMOB, false);
            break;
        case AdType::STATIC_ADMOB:
            if (allowed && direct) direct->loadAd(AdType::STATIC_ADMOB);
            break;
        case AdType::REWARD_ADMOB:
            if (direct) direct->showAd(AdType::REWARD_ADMOB, false);
            break;
        // Not shown by this route. LP_INTERSTITIAL_REWARDED serves as the analytics label when
        // ShowInterstitial replaces a rewarded ad.
        case AdType::LP_INTERSTITIAL_REWARDED:
        case AdType::OPEN_AD:
        case AdType::SECOND_INTERSTITIAL:
            break;
    }
}

void AdController::LoadAd(AdType type) {
    const bool allowed = AdConstants::shouldDisplayAds();
    AdmobAdController* direct = AdmobAdController::Instance;
    switch (type) {
        case AdType::STATIC:
            if (allowed) LoadInterstitial();
            break;
        case AdType::INTERSTITIAL:
            if (!allowed) break;
            if (callOnlyAdmob) {
                if (direct) direct->loadAd(AdType::INTERSTITIAL_ADMOB);
            } else {
                LoadInterstitial();
            }
            break;
        case AdType::REWARDED:
            Debug::Log("IS RW loading is AUTO");
            // Mediation gets no load call for rewarded ads, as the message above says; only the
            // direct route has to ask for one.
            if (callOnlyAdmob && direct) direct->loadAd(AdType::REWARD_ADMOB);
            break;
        case AdType::INTERSTITIAL_ADMOB:
            if (allowed && direct) direct->loadAd(AdType::INTERSTITIAL_ADMOB);
            break;
        default:
            break;
    }
}

bool AdController::IsRewardedAdAvailable() const {
    // Speaks for the mediation ad only. The delay counts from the last close and includes its end:
    // with AdDelayReward at 1, a close at 12:00:05 allows the next ad from 12:00:06 on.
    return MediationSdk::Current().IsRewardedVideoAvailable() && AdConstants::showRewardedAd &&
           DateTime::UtcNow() >= currentTime_Rewarded.AddSeconds(AdConstants::AdDelayReward);
}

bool AdController::IsBannerAdAvailable() const {
    return AdConstants::shouldDisplayAds() && AdConstants::showBannerAd;
}

bool AdController::IsBannerAdReadyToLoad() const {
    return IsBannerAdAvailable() && !isBannerAdisbeingLoaded;
}

bool AdController::IsRewardedAdReadyToLoad() const {
    return AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded;
}

void AdController::ResetInterstitialTime() {
    currentTime_Interstitial = DateTime::UtcNow();
}

bool AdController::isAdsPurchased() const {
    return IAPManager::NoAds() == 1;
}

float AdController::BackoffSeconds(int32_t attempts) const {
    // Doubles with each failure up to a cap: 1 gives 2 seconds, 3 gives 8, and 6 or more gives 64.
    // A count of zero or below gives 1 second, which is the pause before the reload when no load
    // has failed.
    return std::pow(2.f, float(std::min(6, std::max(0, attempts))));
}

bool AdController::IsFullScreenAdShowing() {
    // shownInterstitial_ is set just before ShowAd and released on close or display failure, so
    // holding it means an ad is up. With neither controller alive the answer is false.
    if (instance && (instance->shownInterstitial_ || instance->rewardedShowing_)) return true;
    return AdmobAdController::Instance && AdmobAdController::Instance->IsShowingFullScreen();
}

void AdController::PromptRateMenu(GameObject*) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    // Has an effect only with callOnlyAdmob, since RouteBanner has no mediation banner for Mrec.
    DestroyBannerAd(BannerAdTypes::Mrec);
    reviewDialogMethod.Invoke();
}

// ---------------------------------------------------------------- reward contract

void AdController::DecideForReward() {
    // Only the ad that is or was just on screen can be decided, and only once.
    if (!rewardSession_.TakeDecision()) return;
    // Set by the SDK's reward callback or by the close of a substitute interstitial, and cleared
    // when the next mediation rewarded request starts.
    if (AdConstants::sawRewarded) {
        Debug::Log("DecideForReward GaveReward");
        // With this setting on, a paid reward also holds back the next delayed interstitial for
        // adDelay seconds.
        if (shouldResetIntersititialTimeOnReward) ResetInterstitialTime();
        Debug::Log("-------- Gave Reward --------");
        Guard("gaveRewardMethod", [] { gaveRewardMethod.Invoke(); });
        // Cleared before it runs: the callback may well ask for the next rewarded ad.
        std::function<void()> pending = std::move(action);
        // A moved-from std::function is valid but its content is unspecified, so it is emptied
        // explicitly.
        action = nullptr;
        if (pending) Guard("reward callback", pending);
    } else {
        Debug::Log("DecideForReward CancelReward");
        Debug::Log("-------- Reward Skipped --------");
        // The stored callback isn't run on this path; code that must react to a skipped ad has to
        // subscribe to the event.
        Guard("cancelRewardedAdMethod", [] { cancelRewardedAdMethod.Invoke(); });
    }
}

void AdController::NoAdAvailable() {
    // End of the fallback chain. It has an event of its own, so listeners can tell that no ad was
    // available from an ad that was skipped.
    Debug::Log("-------- No Rewarded Ad Available --------");
    Guard("noRewardedVideoMethod", [] { noRewardedVideoMethod.Invoke(); });
}

// ---------------------------------------------------------------- mediation rewarded

void AdController::ShowMediationRewarded() {
    // Both marks may be left from the previous ad. An old sawRewarded would pay for an ad closed
    // early, and an old substitute mark would let a plain interstitial pass the delay.
    AdConstants::isShowingLPIntersititialReward = false;
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        if (auto* a = Analytics()) a->AdAnalysis(AdType::REWARDED);
        updateGameSoundMethod.Invoke(false);
        AdConstants::resumeFromAds = true;
        // Session and flag are in place before the SDK call, because the close and failure
        // handlers ignore events that arrive without them, even ones raised inside
        // ShowRewardedVideo.
        rewardSession_.Begin(RewardSession::Source::MediationRewarded);
        rewardedShowing_ = true;
        MediationSdk::Current().ShowRewardedVideo();
        return;
    }
    Debug::Log("-------- Rewarded Ad is not ready yet --------");
    RewardedFallback();
}

void AdController::RewardedFallback() {
    // Order of preference: an interstitial that counts as rewarded, then AdMob's rewarded ad, then
    // the no-ad event. The branches exclude each other, so CallAdmobReward has no effect while
    // either interstitial setting is on.
    if (CallLpIntersititial || CallLpIntersititialAndAdmobIntersititial) {
        // Must be set before the call, since ShowInterstitial reads it to lift the ads-disabled
        // and delay checks.
        AdConstants::isShowingLPIntersititialReward = true;
        ShowInterstitial(false);
    } else if (CallAdmobReward) {
        if (AdmobAdController::Instance)
            AdmobAdController::Instance->showAd(AdType::REWARD_ADMOB, false);
    } else {
        NoAdAvailable();
    }
}

// Nothing is left to do: sound, session and flags were set before the ad was asked to show.
void AdController::RewardedOnAdOpened() {}

void AdController::RewardedOnAdAvailable() {
    isRewardedAdisbeingLoaded = false;
    rewardedRetryAttempt = 0;
}

void AdController::RewardedOnAdRewarded() {
    Debug::Log("-------- Rewarded ad received reward --------");
    // A reward for no rewarded ad of ours on screen is stray and pays nothing.
    if (!rewardSession_.IsOf(RewardSession::Source::MediationRewarded)) return;
    // If the reward comes before the close, this only notes it and RewardedOnAdClosed decides. If
    // the close came first, the session is already waiting and the decision is taken below.
    AdConstants::sawRewarded = true;
    // The close came first: pay now (the SDK's order would otherwise lose the reward).
    if (rewardSession_.IsAwaitingLateReward()) DecideForReward();
}

void AdController::RewardedOnAdClosed() {
    // Only the close of the ad we showed counts; a repeated close changes nothing.
    if (!rewardedShowing_ || !rewardSession_.IsOf(RewardSession::Source::MediationRewarded) ||
        !rewardSession_.IsShowing())
        return;
    rewardedShowing_ = false;
    AdConstants::resumeFromAds = true;
    // The pause between rewarded ads runs from the close, not from the moment the ad appeared.
    currentTime_Rewarded = DateTime::UtcNow();
    updateGameSoundMethod.Invoke(true);
    AdConstants::IsAdWasShowing = true;
    if (AdConstants::sawRewarded) {
        DecideForReward();
    } else {
        // A close without a reward isn't a cancel yet, since the SDK may still report one. The
        // session waits, and Update keeps it ticking.
        rewardSession_.AwaitLateReward(true, Time::realtimeSinceStartup);
    }
}

void AdController::RewardedOnAdShowFailed(const std::string& error) {
    if (!rewardedShowing_ || !rewardSession_.IsOf(RewardSession::Source::MediationRewarded) ||
        !rewardSession_.IsShowing())
        return;
    Debug::Log("-------- Rewarded ad failed to show: " + error + " --------");
    rewardedShowing_ = false;
    // Abandoned rather than decided: no ad ran, so neither reward nor cancel is due, and the
    // fallback can begin a session of its own.
    rewardSession_.Abandon();
    ++rewardedRetryAttempt;
    // Takes back the mark made before showing, as no ad took over the screen.
    AdConstants::resumeFromAds = false;
    updateGameSoundMethod.Invoke(true);
    // The stored callback is still in place, so a substitute can pay the same request.
    RewardedFallback();
}

void AdController::RewardedOnAdClicked() {}

void AdController::ImpressionDataReady(const ImpressionData* data) {
    if (auto* a = Analytics()) a->PaidAdAnalytics(data);
}

// ---------------------------------------------------------------- mediation interstitial

void AdController::LoadInterstitial() {
    // Delayed retries also arrive here, so both conditions are tested afresh: ads may have been
    // turned off since the retry was scheduled, and a load in progress must not be replaced.
    if (!AdConstants::shouldDisplayAds() || isInterstitialAdisbeingLoaded) return;
    if (interstitialAd) interstitialAd->DestroyAd();
    interstitialAd = std::make_shared<MediationInterstitialAd>(AdsIds::InterstitialAdUnitId());
    MediationInterstitialAd* ad = interstitialAd.get();
    // Each handler passes on the ad that raised it, so a late event from a replaced ad can be
    // recognised by its pointer.
    ad->OnAdLoaded.AddBound(this, [this](MediationInterstitialAd* a) {
        OnMain(this, [this, a] { InterstitialOnAdLoaded(a); });
    });
    ad->OnAdLoadFailed.AddBound(this, [this](MediationInterstitialAd* a, const std::string& e) {
        OnMain(this, [this, a, e] { InterstitialOnAdLoadFailed(a, e); });
    });
    ad->OnAdDisplayed.AddBound(this, [this](MediationInterstitialAd* a) {
        OnMain(this, [this, a] { InterstitialOnAdDisplayed(a); });
    });
    ad->OnAdDisplayFailed.AddBound(this, [this](MediationInterstitialAd* a, const std::string& e) {
        OnMain(this, [this, a, e] { InterstitialOnAdDisplayFailed(a, e); });
    });
    ad->OnAdClicked.AddBound(this, [](MediationInterstitialAd*) {});
    ad->OnAdClosed.AddBound(this, [this](MediationInterstitialAd* a) {
        OnMain(this, [this, a] { InterstitialOnAdClosed(a); });
    });
    ad->OnAdInfoChanged.AddBound(this, [](MediationInterstitialAd*) {});
    // Set before LoadAd, because an answer on the main thread may arrive inside that call and
    // clear it again.
    isInterstitialAdisbeingLoaded = true;
    ad->LoadAd();
}

void AdController::ShowInterstitial(bool shouldUseAdDelay) {
    // Read once, as InterstitialFallback may clear the static.
    const bool substitute = AdConstants::isShowingLPIntersititialReward;
    // A substitute answers a request for a reward, so it passes even with ads disabled.
    if (!AdConstants::shouldDisplayAds() && !substitute) return;
    if (interstitialAd && interstitialAd->IsAdReady() && !shownInterstitial_) {
        AdType analyticsType = substitute ? AdType::LP_INTERSTITIAL_REWARDED : AdType::INTERSTITIAL;
        // The comparison is strict: with adDelay at 10 and the last close at 12:00:00, a request
        // at exactly 12:00:10 is still refused. A refusal tries no fallback and no reload, so the
        // ready ad stays for a later request.
        if (!substitute && shouldUseAdDelay &&
            !(DateTime::UtcNow() > currentTime_Interstitial.AddSeconds(AdConstants::adDelay))) {
            Debug::Log("-------- Interstitial Ad retur due to ad delay --------");
            return;
        }
        if (auto* a = Analytics()) a->AdAnalysis(analyticsType);
        updateGameSoundMethod.Invoke(false);
        AdConstants::resumeFromAds = true;
        // Only a substitute opens a reward session; a plain interstitial has nothing to decide.
        if (substitute) rewardSession_.Begin(RewardSession::Source::MediationSubstitute);
        // A second reference to the same ad. LoadInterstitial may put another into interstitialAd,
        // and the close or failure has to be matched with the one that was shown.
        shownInterstitial_ = interstitialAd;
        interstitialAd->ShowAd();
        return;
    }
    // The fallback tries to serve this request, while the load that follows prepares for the next
    // one.
    InterstitialFallback(substitute);
    Debug::Log("-------- Interstitial Ad is not ready yet --------");
    LoadInterstitial();
}

void AdController::InterstitialFallback(bool substitute) {
    AdmobAdController* direct = AdmobAdController::Instance;
    if (substitute) {
        // Needs the combined setting: with CallLpIntersititial alone, a substitute that isn't
        // ready ends as no ad.
        if (CallLpIntersititialAndAdmobIntersititial && direct) {
            direct->showAdmobInterstitialAd(false);
        } else {
            NoAdAvailable();
            // No substitute is coming. Left set, the mark would make the next plain interstitial
            // skip the delay and open a reward session.
            AdConstants::isShowingLPIntersititialReward = false;
        }
    } else if (direct && callAdmobIntersititialOnFail) {
        direct->showAdmobInterstitialAd(true);
    }
}

void AdController::InterstitialOnAdLoaded(MediationInterstitialAd* ad) {
    // An ad that has been replaced must not clear the loading flag of its successor.
    if (ad != interstitialAd.get()) return;
    isInterstitialAdisbeingLoaded = false;
    interstitialRetryAttempt = 0;
}

void AdController::InterstitialOnAdLoadFailed(MediationInterstitialAd* ad, const std::string&) {
    if (ad != interstitialAd.get()) return;
    // Counted before the wait is worked out, so the first failure waits 2 seconds and the second
    // 4. A successful load sets the count back to 0.
    ++interstitialRetryAttempt;
    // Has to be clear when the delayed call runs, or LoadInterstitial would return at once.
    isInterstitialAdisbeingLoaded = false;
    Invoke("LoadInterstitial", BackoffSeconds(interstitialRetryAttempt));
}

void AdController::InterstitialOnAdDisplayed(MediationInterstitialAd*) {}

void AdController::InterstitialOnAdDisplayFailed(MediationInterstitialAd* ad, const std::string&) {
    // Compared with the ad that was shown, because the loaded one may be a different object by
    // now.
    if (!shownInterstitial_ || ad != shownInterstitial_.get()) return;
    shownInterstitial_.reset();
    const bool substitute = AdConstants::isShowingLPIntersititialReward;
    if (substitute) rewardSession_.Abandon();
    AdConstants::resumeFromAds = false;
    updateGameSoundMethod.Invoke(true);
    // The count isn't raised, since it tracks failed loads. If it is 0 after a good load, the
    // reload comes after 1 second.
    Invoke("LoadInterstitial", BackoffSeconds(interstitialRetryAttempt));
    InterstitialFallback(substitute);
}

void AdController::InterstitialOnAdClosed(MediationInterstitialAd* ad) {
    if (!shownInterstitial_ || ad != shownInterstitial_.get()) return;
    // Released first, so a repeated close is ignored and IsFullScreenAdShowing no longer counts
    // this ad when the subscribers below run.
    shownInterstitial_.reset();
    AdConstants::resumeFromAds = true;
    AdConstants::IsAdWasShowing = true;
    ResetInterstitialTime();
    updateGameSoundMethod.Invoke(true);
    Invoke("LoadInterstitial", BackoffSeconds(interstitialRetryAttempt));
    if (AdConstants::isShowingLPIntersititialReward) {
        // An interstitial has no reward event, so closing the substitute earns the reward. The
        // session test keeps an ad that didn't open such a session from paying.
        if (rewardSession_.IsOf(RewardSession::Source::MediationSubstitute)) {
            AdConstants::sawRewarded = true;
            DecideForReward();
        }
        AdConstants::isShowingLPIntersititialReward = false;
    }
}

// ---------------------------------------------------------------- banners

void AdController::ShowBannerAd(BannerAdTypes type) {
    if (!AdConstants::shouldDisplayAds()) return;
    AdmobAdController* direct = AdmobAdController::Instance;
    switch (type) {
        case BannerAdTypes::BANNER:
        case BannerAdTypes::ADAPTIVE:
            // With callOnlyAdmob both types become BANNER_ADMOB. With mediation the size comes
            // from isAdaptiveBanner in LoadBanner, not from the type asked for.
            if (callOnlyAdmob) {
                if (direct) direct->ShowBannerAd(BannerAdTypes::BANNER_ADMOB);
            } else {
                ShowMediationBanner();
            }
            break;
        case BannerAdTypes::Mrec:
            if (callOnlyAdmob) {
                if (direct) direct->ShowBannerAd(BannerAdTypes::MREC_ADMOB);
            } else {
                Debug::Log("-------- IS Mrec is not available --------");
            }
            break;
        case BannerAdTypes::BANNER_ADMOB:
        case BannerAdTypes::ADAPTIVE_ADMOB:
            if (direct) direct->ShowBannerAd(BannerAdTypes::BANNER_ADMOB);
            break;
        case BannerAdTypes::MREC_ADMOB:
            if (direct) direct->ShowBannerAd(BannerAdTypes::MREC_ADMOB);
            break;
        case BannerAdTypes::IDLE_NATIVE:
            break;
    }
}

namespace {
// Hide and destroy share this routing so that both reach the banner ShowBannerAd would pick for
// the type. The callable gets the AdMob controller and the translated type; the member pointer is
// the mediation counterpart. Unlike ShowBannerAd it doesn't ask whether ads are allowed, because
// disableAds removes the banner after writing its flag.
template <class F>
void RouteBanner(AdController& c, AdController::BannerAdTypes type, F direct,
                 void (AdController::*mediation)()) {
    using B = AdController::BannerAdTypes;
    AdmobAdController* d = AdmobAdController::Instance;
    switch (type) {
        case B::BANNER:
        case B::ADAPTIVE:
            if (c.callOnlyAdmob) {
                if (d) direct(*d, B::BANNER_ADMOB);
            } else {
                (c.*mediation)();
            }
            break;
        case B::Mrec:
            if (c.callOnlyAdmob && d) direct(*d, B::MREC_ADMOB);
            break;
        case B::BANNER_ADMOB:
        case B::ADAPTIVE_ADMOB:
            if (d) direct(*d, B::BANNER_ADMOB);
            break;
        case B::MREC_ADMOB:
            if (d) direct(*d, B::MREC_ADMOB);
            break;
        case B::IDLE_NATIVE:
            break;
    }
}
}  // namespace

void AdController::HideBannerAd(BannerAdTypes type) {
    RouteBanner(
        *this, type, [](AdmobAdController& d, BannerAdTypes t) { d.HideBannerAd(t); },
        &AdController::HideMediationBanner);
}

void AdController::DestroyBannerAd(BannerAdTypes type) {
    // The mediation banner is only ever hidden: a new one would cost a load.
    RouteBanner(
        *this, type, [](AdmobAdController& d, BannerAdTypes t) { d.DestroyBannerAd(t); },
        &AdController::HideMediationBanner);
}

void AdController::ToggleBannerVisibility(bool show) {
    // Changes only what is on screen. bannerWish_ and isBannerAdShowing stay as they are, so a
    // banner hidden this way still counts as showing and can be toggled back.
    if (!isBannerAdShowing || !bannerAd) return;
    if (show) {
        bannerAd->ShowAd();
    } else {
        bannerAd->HideAd();
    }
}

void AdController::ShowMediationBanner() {
    Debug::Log("-------- IS Banner show called--------");
    if (!AdConstants::shouldDisplayAds()) {
        Debug::Log("-------- Ads Disabled--------");
        return;
    }
    // Bought ads away: whichever start asks first, the banner stays hidden.
    if (isAdsPurchased()) {
        Debug::Log("-------- Ads removed, banner not shown --------");
        return;
    }
    // Recorded before anything is shown, since the banner may be missing or still loading;
    // BannerOnAdLoaded reads it when the load ends.
    bannerWish_ = BannerWish::Show;
    if (!bannerAd) {
        LoadBanner();
    } else {
        bannerAd->ShowAd();
        // A banner that is still loading isn't counted as showing yet; BannerOnAdLoaded sets the
        // flag later.
        if (bannerAd->isLoaded()) isBannerAdShowing = true;
    }
}

void AdController::HideMediationBanner() {
    // Recorded even without a banner, so that a load in progress ends hidden. The ad object is
    // kept, and a later show can use it again.
    bannerWish_ = BannerWish::Hide;
    isBannerAdShowing = false;
    Debug::Log("-------- Hiding Banner ad --------");
    if (bannerAd) bannerAd->HideAd();
}

void AdController::LoadBanner() {
    if (isBannerAdisbeingLoaded) {
        Debug::Log("-------- loading Banner ad --------");
        return;
    }
    if (bannerAd) bannerAd->DestroyAd();
    // Size, position and notch handling are handed over at construction, so a change to those
    // fields reaches the banner with the next LoadBanner.
    bannerAd = std::make_shared<MediationBannerAd>(
        AdsIds::BannerAdUnitId(),
        isAdaptiveBanner ? MediationBannerSize::ADAPTIVE : MediationBannerSize::BANNER,
        bannerPosition, showBannerOnIntialization, shouldBannerIgnoreNotchArea);
    MediationBannerAd* ad = bannerAd.get();
    ad->OnAdLoaded.AddBound(
        this, [this](MediationBannerAd* a) { OnMain(this, [this, a] { BannerOnAdLoaded(a); }); });
    ad->OnAdLoadFailed.AddBound(this, [this](MediationBannerAd* a, const std::string& e) {
        OnMain(this, [this, a, e] { BannerOnAdLoadFailed(a, e); });
    });
    ad->OnAdDisplayed.AddBound(this, [](MediationBannerAd*) {});
    ad->OnAdDisplayFailed.AddBound(this, [](MediationBannerAd*, const std::string&) {});
    ad->OnAdClicked.AddBound(this, [](MediationBannerAd*) {});
    ad->OnAdCollapsed.AddBound(this, [](MediationBannerAd*) {});
    ad->OnAdLeftApplication.AddBound(this, [](MediationBannerAd*) {});
    ad->OnAdExpanded.AddBound(this, [](MediationBannerAd*) {});
    ad->LoadAd();
    isBannerAdisbeingLoaded = true;
}

void AdController::BannerOnAdLoaded(MediationBannerAd* ad) {
    // Events of a banner that LoadBanner has replaced are ignored; they would overwrite the state
    // of the new one.
    if (ad != bannerAd.get()) return;
    const bool hidden = bannerWish_ == BannerWish::Hide;
    if (showBannerOnIntialization) {
        if (!hidden) bannerAd->ShowAd();
        // Works for one load only: the first result, good or bad, clears it, and later loads
        // follow bannerWish_.
        showBannerOnIntialization = false;
    } else if (bannerWish_ == BannerWish::Show) {
        // Asked for before this load (a retry after an early failure, say).
        bannerAd->ShowAd();
    }
    // A hide asked for while it loaded wins over showing on load.
    if (hidden) bannerAd->HideAd();
    if (auto* a = Analytics()) {
        a->AdAnalysis(isAdaptiveBanner ? BannerAdTypes::ADAPTIVE : BannerAdTypes::BANNER);
    }
    // Ends the retries: once a banner has loaded, BannerOnAdLoadFailed finds this false and
    // schedules no further LoadBanner.
    canDestoryBanner = false;
    isBannerAdShowing = !hidden;
    isBannerAdisbeingLoaded = false;
    bannerRetryAttempt = 0;
}

void AdController::BannerOnAdLoadFailed(MediationBannerAd* ad, const std::string& error) {
    if (ad != bannerAd.get()) return;
    Debug::Log("-------- Banner ad failed to load with error code: " + error + " --------");
    isBannerAdShowing = false;
    // Cleared so that the retry scheduled below isn't turned away by LoadBanner.
    isBannerAdisbeingLoaded = false;
    ++bannerRetryAttempt;
    // The count was raised just above, so the waits are 2, 4, 8 seconds and so on, up to 64.
    if (canDestoryBanner) Invoke("LoadBanner", BackoffSeconds(bannerRetryAttempt));
    // A retry that succeeds shows the banner only if bannerWish_ is Show, which
    // ShowMediationBanner sets before it loads.
    showBannerOnIntialization = false;
}
