/*
 * Simulates a mediation SDK whose answers are scheduled on AdSimulationSystem and shaped by its
 * policy. Init comes first: loads answered before it succeeds fail, and its success starts the
 * rewarded cycle, in which LoadRewarded fills one slot, a show empties it and the close or a
 * failed show loads again. Interstitials and banners are objects owned by the game, held here by
 * weak pointers and told of results through their own events. Scheduled answers compare
 * generation_ with the value they captured, so Reset cancels them.
 */
#include "platform/ads/SimulatedMediationSdk.h"

#include <spdlog/fmt/fmt.h>

#include "engine/app/Application.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/ImpressionData.h"
#include "platform/ads/MediationBannerAd.h"
#include "platform/ads/MediationInterstitialAd.h"

namespace {
// Not owned; while null, Current() returns the simulation's own SDK.
MediationSdk* g_installedMediation = nullptr;
constexpr float kRewardedRetrySeconds = 5.f;  // the SDK's own reload pace after a no-fill
}  // namespace

MediationSdk& MediationSdk::Current() {
    return g_installedMediation ? *g_installedMediation
                                : AdSimulationSystem::Instance().mediation();
}

void MediationSdk::Install(MediationSdk* sdk) {
    g_installedMediation = sdk;
}

// The events are static and shared by whichever SDK is installed, so this drops every subscriber,
// and Reset does not do it.
void MediationSdk::ClearEvents() {
    RewardedVideoOnAdOpenedEvent.Clear();
    RewardedVideoOnAdClosedEvent.Clear();
    RewardedVideoOnAdAvailableEvent.Clear();
    RewardedVideoOnAdUnavailableEvent.Clear();
    RewardedVideoOnAdShowFailedEvent.Clear();
    RewardedVideoOnAdRewardedEvent.Clear();
    RewardedVideoOnAdClickedEvent.Clear();
    ImpressionDataReadyEvent.Clear();
}

void SimulatedMediationSdk::SetMetaData(const std::string& key, const std::string& value) {
    AdRequestLog::AddMetaData(key, value);
}

void SimulatedMediationSdk::SetConsent(bool consent) {
    consent_ = consent;
    AdRequestLog::Count("mediation.consent");
    AdRequestLog::SetValue("mediation.consent", consent ? "true" : "false");
}

void SimulatedMediationSdk::SetPauseGame(bool pause) {
    pauseGame_ = pause;
    AdRequestLog::SetValue("mediation.pauseGame", pause ? "true" : "false");
}

void SimulatedMediationSdk::ValidateIntegration() {
    AdRequestLog::Count("mediation.validateIntegration");
}

void SimulatedMediationSdk::Init(const std::string& appKey, const std::vector<std::string>& formats,
                                 std::function<void()> onSuccess,
                                 std::function<void(const std::string&)> onFailure) {
    AdRequestLog::Count("mediation.init");
    // The key itself never leaves the SDK; only whether one was given.
    AdRequestLog::SetValue("mediation.appKeySet", appKey.empty() ? "false" : "true");
    // Runs before the check for a repeated init, so a second call is still counted and can still
    // enable rewarded ads while the first is pending.
    for (const auto& f : formats) {
        AdRequestLog::Count("mediation.init." + f);
        if (f == "REWARDED") rewardedEnabled_ = true;
    }
    // The callbacks of an ignored call are never invoked.
    if (initStarted_) return;  // the SDK ignores a second init
    initStarted_ = true;
    auto& sim = AdSimulationSystem::Instance();
    uint64_t gen = generation_;
    sim.Schedule(sim.policy().initLatency, [this, gen, appKey, onSuccess = std::move(onSuccess),
                                            onFailure = std::move(onFailure)] {
        if (gen != generation_) return;
        auto& s = AdSimulationSystem::Instance();
        std::string error;
        // The first matching cause wins: a policy failure hides a missing key, and a missing key
        // hides a lost connection.
        if (s.policy().initFails) {
            error = "code 508: init failed";
        } else if (appKey.empty()) {
            error = "code 505: missing app key";
        } else if (Application::internetReachability() == NetworkReachability::NotReachable) {
            error = "code 520: no internet connection";
        }
        if (!error.empty()) {
            // Cleared before the callback, so the game may call Init again from inside onFailure.
            initStarted_ = false;
            if (onFailure) onFailure(error);
            return;
        }
        initialized_ = true;
        // Runs before the first rewarded load, so handlers subscribed here don't miss its
        // availability event.
        if (onSuccess) onSuccess();
        if (rewardedEnabled_) LoadRewarded();
    });
}

void SimulatedMediationSdk::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    AdRequestLog::Count(paused ? "mediation.pause" : "mediation.resume");
}

bool SimulatedMediationSdk::LoadFills(const char* format) {
    auto& sim = AdSimulationSystem::Instance();
    AdFormatPolicy& f = sim.policy().Format(format);
    // Checked first, so an offline load doesn't use up a forced failure. Online with failNextLoads
    // at 1, this load fails and the next one goes by fillRate.
    if (Application::internetReachability() == NetworkReachability::NotReachable) return false;
    if (f.failNextLoads > 0) {
        --f.failNextLoads;
        return false;
    }
    return sim.Chance(f.fillRate);
}

void SimulatedMediationSdk::Deliver(float delay, std::function<void()> fn) {
    auto& sim = AdSimulationSystem::Instance();
    // Decided once per call. Both copies get the same delay and each checks the generation itself,
    // so a Reset made by the first also stops the second.
    bool twice = sim.Chance(sim.policy().duplicateRate);
    uint64_t gen = generation_;
    sim.Schedule(delay, [this, gen, fn] {
        if (gen == generation_) fn();
    });
    if (twice) {
        sim.Schedule(delay, [this, gen, fn] {
            if (gen == generation_) fn();
        });
    }
}

void SimulatedMediationSdk::LoadRewarded() {
    // Makes repeated calls harmless: at most one load is pending, and none starts while an ad is
    // waiting. A repeated close event and the retry timer both rely on this.
    if (rewardedLoading_ || rewardedAvailable_ || !initialized_) return;
    rewardedLoading_ = true;
    AdRequestLog::Count("mediation.rewarded.load");
    auto& sim = AdSimulationSystem::Instance();
    uint64_t gen = generation_;
    sim.Schedule(sim.policy().Format("mediation.rewarded").loadLatency, [this, gen] {
        if (gen != generation_) return;
        rewardedLoading_ = false;
        if (LoadFills("mediation.rewarded")) {
            // Set before the event, so a handler that asks IsRewardedVideoAvailable or shows the
            // ad at once finds it there.
            rewardedAvailable_ = true;
            RewardedVideoOnAdAvailableEvent.Invoke();
        } else {
            RewardedVideoOnAdUnavailableEvent.Invoke();
            uint64_t g = generation_;
            // Keeps trying every 5 seconds, plus the load latency, until a load fills or Reset
            // changes the generation. If another load has started or filled by then, LoadRewarded
            // returns at once.
            AdSimulationSystem::Instance().Schedule(kRewardedRetrySeconds, [this, g] {
                if (g == generation_) LoadRewarded();
            });
        }
    });
}

void SimulatedMediationSdk::EmitRewardedAvailable() {
    // The flag goes first, as in a real load, so that handlers see the ad as available.
    rewardedAvailable_ = true;
    RewardedVideoOnAdAvailableEvent.Invoke();
}

void SimulatedMediationSdk::SendImpression(const char* adUnit) {
    auto& sim = AdSimulationSystem::Instance();
    ImpressionData data;
    // Numbered from 1 after each Reset, across rewarded and interstitial impressions together.
    data.auctionId = fmt::format("sim-auction-{}", ++impressions_);
    data.adUnit = adUnit;
    data.adFormat = adUnit;
    data.adNetwork = "simnetwork";
    data.instanceName = "Bidding";
    data.instanceId = "0";
    data.country = "DE";
    data.placement = "DefaultPlacement";
    data.precision = "BID";
    // Without revenue the field keeps its default, so handlers can meet an impression that carries
    // no price.
    if (!sim.policy().impressionWithoutRevenue) data.revenue = sim.policy().impressionRevenue;
    // The data lives on this stack frame; a handler that needs it later must copy it.
    ImpressionDataReadyEvent.Invoke(&data);
}

void SimulatedMediationSdk::ShowRewardedVideo(const std::string&) {
    AdRequestLog::Count("mediation.rewarded.show");
    auto& sim = AdSimulationSystem::Instance();
    // The second test refuses a show while another is running, even if a test hook has made an ad
    // available meanwhile.
    if (!rewardedAvailable_ || rewardedShowing_) {
        Deliver(0.f, [] { RewardedVideoOnAdShowFailedEvent.Invoke("code 509: no ads to show"); });
        return;
    }
    // The ad is spent as soon as the show is accepted, so a failed show also needs a new load.
    rewardedAvailable_ = false;
    if (sim.Chance(sim.policy().Format("mediation.rewarded").showFailRate)) {
        // The failure event comes before the reload. If Deliver repeats it, the game hears of the
        // failure twice, but the guard in LoadRewarded stops a second load.
        Deliver(0.f, [this] {
            RewardedVideoOnAdShowFailedEvent.Invoke("code 1023: show failed");
            LoadRewarded();
        });
        return;
    }
    rewardedShowing_ = true;
    uint64_t gen = generation_;
    sim.Schedule(0.f, [this, gen] {
        if (gen != generation_) return;
        auto& s = AdSimulationSystem::Instance();
        // Entered before the opened event, so its handlers already run in the full-screen state.
        s.BeginFullScreen(AdKind::Rewarded);
        RewardedVideoOnAdOpenedEvent.Invoke();
        SendImpression("rewarded_video");
        s.presenter().Show(AdKind::Rewarded, s.policy().adDuration, [this, gen](AdViewerOutcome o) {
            if (gen != generation_) return;
            auto& s2 = AdSimulationSystem::Instance();
            // Needs both a full view and a policy that pays; closing early earns nothing.
            bool earned = o == AdViewerOutcome::WatchedToEnd &&
                          s2.policy().rewardOrder != AdRewardOrder::Missing;
            bool after = s2.policy().rewardOrder == AdRewardOrder::AfterClose;
            // Queued before the close event; with AfterClose the reward is instead sent 0.05
            // seconds later, so the game must still accept it once the ad has closed.
            if (earned && !after) Deliver(0.f, [] { RewardedVideoOnAdRewardedEvent.Invoke(); });
            // The SDK reports the close before the game's screen is back in front.
            Deliver(0.f, [this] {
                RewardedVideoOnAdClosedEvent.Invoke();
                // A repeated close raises the event again but finds the flag cleared, so the
                // full-screen state ends only once.
                if (rewardedShowing_) {
                    rewardedShowing_ = false;
                    AdSimulationSystem::Instance().EndFullScreen(AdKind::Rewarded);
                }
                LoadRewarded();
            });
            if (earned && after) Deliver(0.05f, [] { RewardedVideoOnAdRewardedEvent.Invoke(); });
        });
    });
}

void SimulatedMediationSdk::LoadInterstitial(std::shared_ptr<MediationInterstitialAd> ad) {
    AdRequestLog::Count("mediation.interstitial.load");
    auto& sim = AdSimulationSystem::Instance();
    // A pending load doesn't keep the ad alive; if the game drops or destroys it first, neither
    // event is raised.
    std::weak_ptr<MediationInterstitialAd> weak = ad;
    uint64_t gen = generation_;
    const AdFormatPolicy& f = sim.policy().Format("mediation.interstitial");
    sim.Schedule(f.loadLatency, [this, gen, weak] {
        auto a = weak.lock();
        if (!a || a->isDestroyed() || gen != generation_) return;
        if (!initialized_) {
            a->OnAdLoadFailed.Invoke(a.get(), "code 510: SDK not initialised");
        } else if (LoadFills("mediation.interstitial")) {
            // Set before the event, so a handler can show the ad straight away.
            a->SetReady(true);
            a->OnAdLoaded.Invoke(a.get());
        } else {
            a->OnAdLoadFailed.Invoke(
                a.get(),
                AdSimulationSystem::Instance().policy().Format("mediation.interstitial").error);
        }
    });
}

void SimulatedMediationSdk::ShowInterstitial(std::shared_ptr<MediationInterstitialAd> ad,
                                             const std::string&) {
    AdRequestLog::Count("mediation.interstitial.show");
    auto& sim = AdSimulationSystem::Instance();
    std::weak_ptr<MediationInterstitialAd> weak = ad;
    // The ad must not be null. A destroyed or unloaded one isn't ready and ends in
    // OnAdDisplayFailed, without drawing on the show failure rate.
    if (!ad->IsAdReady() ||
        sim.Chance(sim.policy().Format("mediation.interstitial").showFailRate)) {
        ad->SetReady(false);
        Deliver(0.f, [weak] {
            if (auto a = weak.lock())
                a->OnAdDisplayFailed.Invoke(a.get(), "code 1036: show failed");
        });
        return;
    }
    // One load allows one show: a second ShowAd before another load fails.
    ad->SetReady(false);
    uint64_t gen = generation_;
    sim.Schedule(0.f, [this, gen, weak] {
        auto a = weak.lock();
        if (!a || gen != generation_) return;
        auto& s = AdSimulationSystem::Instance();
        s.BeginFullScreen(AdKind::Interstitial);
        a->OnAdDisplayed.Invoke(a.get());
        SendImpression("interstitial");
        s.presenter().Show(
            AdKind::Interstitial, s.policy().adDuration, [this, gen, weak](AdViewerOutcome) {
                if (gen != generation_) return;
                // Shared by both copies of a repeated close, so only the first ends the
                // full-screen state. A plain captured bool would be copied with each closure and
                // let both do it. The state ends even when the ad object is gone.
                auto held = std::make_shared<bool>(true);
                Deliver(0.f, [weak, held] {
                    if (auto a2 = weak.lock()) a2->OnAdClosed.Invoke(a2.get());
                    if (*held) {
                        *held = false;
                        AdSimulationSystem::Instance().EndFullScreen(AdKind::Interstitial);
                    }
                });
            });
    });
}

void SimulatedMediationSdk::LoadBanner(std::shared_ptr<MediationBannerAd> ad) {
    AdRequestLog::Count("mediation.banner.load");
    // Entries of banners the game has let go of are pruned here, which keeps the list from growing
    // with dead pointers.
    std::erase_if(banners_, [](const std::weak_ptr<MediationBannerAd>& b) { return b.expired(); });
    bool known = false;
    for (const auto& b : banners_)
        known = known || b.lock() == ad;
    // Reloading a listed banner keeps its place, so shownBanners reports it once and in its first
    // order.
    if (!known) banners_.push_back(ad);
    auto& sim = AdSimulationSystem::Instance();
    std::weak_ptr<MediationBannerAd> weak = ad;
    uint64_t gen = generation_;
    sim.Schedule(sim.policy().Format("mediation.banner").loadLatency, [this, gen, weak] {
        auto a = weak.lock();
        if (!a || a->isDestroyed() || gen != generation_) return;
        if (initialized_ && LoadFills("mediation.banner")) {
            a->SetLoaded(true);
            // Visibility is settled before the event, so a handler that hides the banner has the
            // last word.
            if (a->displayOnLoad()) a->SetVisible(true);
            a->OnAdLoaded.Invoke(a.get());
        } else {
            a->OnAdLoadFailed.Invoke(
                a.get(),
                initialized_
                    ? AdSimulationSystem::Instance().policy().Format("mediation.banner").error
                    : std::string("code 510: SDK not initialised"));
        }
    });
}

void SimulatedMediationSdk::ShowBanner(MediationBannerAd& ad) {
    AdRequestLog::Count("mediation.banner.show");
    // Before the load has filled this does nothing, and the request isn't remembered;
    // displayOnLoad is what shows a banner on arrival.
    if (ad.isLoaded()) ad.SetVisible(true);
}

void SimulatedMediationSdk::HideBanner(MediationBannerAd& ad) {
    AdRequestLog::Count("mediation.banner.hide");
    ad.SetVisible(false);
}

void SimulatedMediationSdk::DestroyBanner(MediationBannerAd& ad) {
    AdRequestLog::Count("mediation.banner.destroy");
    // Matches by address because the caller passes a reference, and drops expired entries on the
    // way. Only the list changes; the ad object itself is left as it is.
    std::erase_if(banners_, [&ad](const std::weak_ptr<MediationBannerAd>& b) {
        auto held = b.lock();
        return !held || held.get() == &ad;
    });
}

std::vector<ShownMediationBanner> SimulatedMediationSdk::shownBanners() const {
    std::vector<ShownMediationBanner> shown;
    for (const auto& b : banners_) {
        auto ad = b.lock();
        // Checked on each call, so a banner that was hidden or destroyed drops out at once even
        // while it is still listed.
        if (!ad || ad->isDestroyed() || !ad->isLoaded() || !ad->isVisible()) continue;
        shown.push_back({ad->position(), ad->size(), ad->respectSafeArea()});
    }
    return shown;
}

void SimulatedMediationSdk::Reset() {
    // Counts up instead of returning to zero like the other fields, so that no earlier answer can
    // match again.
    ++generation_;
    initialized_ = initStarted_ = rewardedEnabled_ = rewardedAvailable_ = false;
    rewardedLoading_ = rewardedShowing_ = consent_ = pauseGame_ = appPaused_ = false;
    impressions_ = 0;
    banners_.clear();
}
