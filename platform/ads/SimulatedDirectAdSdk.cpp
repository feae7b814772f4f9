/*
 * Simulates a direct ad network by scheduling its answers on AdSimulationSystem, whose policy sets
 * latency, fill and failures. Initialize has to succeed before a load can fill, and Load builds
 * the ad object that Show later takes. Callbacks to the game pass through Raise, which picks the
 * thread, and the events of a show also through Deliver, which may repeat them. Pending answers
 * remember generation_, so those from before a Reset are dropped.
 */
#include "platform/ads/SimulatedDirectAdSdk.h"

#include <thread>

#include <spdlog/fmt/fmt.h>

#include "engine/app/Application.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/DirectAppOpenAd.h"
#include "platform/ads/DirectInterstitialAd.h"
#include "platform/ads/DirectRewardedAd.h"

namespace {
// Not owned; while null, Current() falls back to the simulation's own SDK.
DirectAdSdk* g_installedDirect = nullptr;
// Indexed by int(kind), so the order must match the values of AdKind.
const char* kKindNames[] = {"interstitial", "rewarded", "appopen"};
}  // namespace

DirectAdSdk& DirectAdSdk::Current() {
    return g_installedDirect ? *g_installedDirect : AdSimulationSystem::Instance().direct();
}

void DirectAdSdk::Install(DirectAdSdk* sdk) {
    g_installedDirect = sdk;
}

const char* SimulatedDirectAdSdk::FormatKey(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "direct.interstitial";
        case AdKind::Rewarded:
            return "direct.rewarded";
        case AdKind::AppOpen:
            return "direct.appopen";
    }
    // Reached only by a value outside the enumerators above.
    return "direct.interstitial";
}

void SimulatedDirectAdSdk::Raise(bool forceThread, std::function<void()> fn) {
    if (!forceThread && mainThreadEvents_) {
        fn();
        return;
    }
    // The join blocks the caller until fn has returned, so fn runs on another thread but never at
    // the same time as the calling code.
    std::thread sdkThread(std::move(fn));
    sdkThread.join();
}

void SimulatedDirectAdSdk::Deliver(float delay, std::function<void()> fn) {
    auto& sim = AdSimulationSystem::Instance();
    // Drawn once per call, not per copy: a hit schedules fn twice with the same delay, so game
    // handlers must cope with a repeated event.
    bool twice = sim.Chance(sim.policy().duplicateRate);
    uint64_t gen = generation_;
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
        sim.Schedule(delay, [this, gen, fn] {
            if (gen == generation_) Raise(false, fn);
        });
    }
}

void SimulatedDirectAdSdk::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
    AdRequestLog::Count("direct.init");
    auto& sim = AdSimulationSystem::Instance();
    uint64_t gen = generation_;
    sim.Schedule(sim.policy().initLatency, [this, gen, onComplete = std::move(onComplete)] {
        if (gen != generation_) return;
        bool fails = AdSimulationSystem::Instance().policy().initFails;
        // Set before the callback, so a load the game starts from inside it already finds the SDK
        // initialised.
        if (!fails) initialized_ = true;
        Raise(true, [fails, onComplete] {
            if (!onComplete) return;
            if (fails) {
                // A null status is how failure is reported; on success the status lives on this
                // stack frame and is valid only during the call.
                onComplete(nullptr);
                return;
            }
            InitializationStatus status;
            status.adapters["com.google.android.gms.ads.MobileAds"] = {AdapterState::Ready, "", 12};
            status.adapters["com.google.ads.mediation.simnetwork.SimMediationAdapter"] = {
                AdapterState::Ready, "", 30};
            onComplete(&status);
        });
    });
}

void SimulatedDirectAdSdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    configuration_ = configuration;
    AdRequestLog::Count("direct.requestConfiguration");
    AdRequestLog::SetValue("direct.testDevices",
                           std::to_string(configuration.TestDeviceIds.size()));
}

void SimulatedDirectAdSdk::Load(AdKind kind, const std::string& adUnitId, const AdRequest&,
                                LoadAnswer answer) {
    const char* key = FormatKey(kind);
    AdRequestLog::Count(std::string(key) + ".load");
    auto& sim = AdSimulationSystem::Instance();
    uint64_t gen = generation_;
    sim.Schedule(sim.policy().Format(key).loadLatency, [this, gen, kind, key, adUnitId,
                                                        answer = std::move(answer)] {
        // Initialisation, network state and fill are judged when the answer is due, not when Load
        // was called, so a load started just before initialisation completes can still fill.
        if (gen != generation_) return;
        auto& s = AdSimulationSystem::Instance();
        AdFormatPolicy& f = s.policy().Format(key);
        bool fills = initialized_ &&
                     Application::internetReachability() != NetworkReachability::NotReachable;
        // Forced failures are used up only by loads that could have filled. With failNextLoads at
        // 2, two online loads fail and the third goes by fillRate; an offline load leaves the
        // count alone.
        if (fills && f.failNextLoads > 0) {
            --f.failNextLoads;
            fills = false;
        } else if (fills) {
            fills = s.Chance(f.fillRate);
        }
        std::shared_ptr<DirectFullScreenAd> ad;
        LoadAdError error;
        if (fills) {
            AdapterResponseInfo adapter;
            adapter.AdapterClassName = "com.google.ads.mediation.simnetwork.SimMediationAdapter";
            adapter.AdSourceName = "SimNetwork";
            adapter.AdSourceInstanceName = fmt::format("SimNetwork {}", kKindNames[int(kind)]);
            // Seconds to whole milliseconds: a latency of 0.5 is reported as 500.
            adapter.LatencyMillis = int64_t(f.loadLatency * 1000);
            ResponseInfo info(fmt::format("sim-response-{}", ++responses_), adapter);
            switch (kind) {
                case AdKind::Interstitial:
                    ad = std::make_shared<DirectInterstitialAd>(adUnitId, info);
                    break;
                case AdKind::Rewarded:
                    ad = std::make_shared<DirectRewardedAd>(adUnitId, info);
                    break;
                case AdKind::AppOpen:
                    ad = std::make_shared<DirectAppOpenAd>(adUnitId, info);
                    break;
            }
        } else {
            // An offline load after initialisation gets the same code and policy message as a
            // missed fill.
            error.code = initialized_ ? 3 : 0;
            error.message = initialized_ ? f.error : "SDK not initialised";
        }
        // The answer gets either an ad and a null error, or a null ad and an error. The error
        // points into this closure, so the receiver must copy what it wants to keep.
        Raise(false, [answer, ad, error, fills] {
            if (answer) answer(ad, fills ? nullptr : &error);
        });
    });
}

void SimulatedDirectAdSdk::Show(std::shared_ptr<DirectFullScreenAd> ad,
                                std::function<void(const Reward&)> onReward) {
    if (!ad) return;
    const char* key = FormatKey(ad->kind());
    AdRequestLog::Count(std::string(key) + ".show");
    auto& sim = AdSimulationSystem::Instance();
    // The scheduled steps don't keep the ad alive; once the game lets go of it, its remaining
    // events are skipped.
    std::weak_ptr<DirectFullScreenAd> weak = ad;
    if (!ad->CanShowAd() || sim.Chance(sim.policy().Format(key).showFailRate)) {
        // Marked as shown on the failure path too, so a failed show uses up the ad just as a
        // successful one does.
        ad->MarkShown();
        Deliver(0.f, [weak] {
            if (auto a = weak.lock())
                a->OnAdFullScreenContentFailed.Invoke(AdError{1, {}, "The ad can not be shown."});
        });
        return;
    }
    ad->MarkShown();
    uint64_t gen = generation_;
    sim.Schedule(0.f, [this, gen, weak, onReward] {
        auto a = weak.lock();
        if (!a || gen != generation_) return;
        auto& s = AdSimulationSystem::Instance();
        AdKind kind = a->kind();
        s.BeginFullScreen(kind);
        Raise(false, [a] {
            a->OnAdFullScreenContentOpened.Invoke();
            a->OnAdImpressionRecorded.Invoke();
        });
        // The amount is in micro-units: 2500 stands for 0.0025 USD.
        AdValue value{s.policy().paidMicros, "USD", AdValue::PrecisionType::Precise};
        Deliver(0.f, [weak, value] {
            if (auto a2 = weak.lock()) a2->OnAdPaid.Invoke(value);
        });
        s.presenter().Show(
            kind, s.policy().adDuration, [this, gen, weak, onReward, kind](AdViewerOutcome o) {
                if (gen != generation_) return;
                auto& s2 = AdSimulationSystem::Instance();
                // Closing early earns nothing, and neither does a full view when the policy's
                // order is Missing.
                bool earned = kind == AdKind::Rewarded && o == AdViewerOutcome::WatchedToEnd &&
                              s2.policy().rewardOrder != AdRewardOrder::Missing;
                bool after = s2.policy().rewardOrder == AdRewardOrder::AfterClose;
                // Queued ahead of the close event; in the AfterClose order the reward is instead
                // sent 0.05 seconds later. It doesn't depend on the ad object still existing.
                if (earned && !after && onReward) Deliver(0.f, [onReward] { onReward(Reward{}); });
                Deliver(0.f, [weak] {
                    if (auto a2 = weak.lock()) a2->OnAdFullScreenContentClosed.Invoke();
                });
                // The game's screen comes back (on the main thread) after the SDK reported the
                // close.
                s2.Schedule(0.f, [kind] { AdSimulationSystem::Instance().EndFullScreen(kind); });
                if (earned && after && onReward) Deliver(0.05f, [onReward] { onReward(Reward{}); });
            });
    });
}

void SimulatedDirectAdSdk::Reset() {
    // Counts up and is never set back to zero; otherwise an answer scheduled before the reset
    // could match the new generation.
    ++generation_;
    mainThreadEvents_ = pauseOnBackground_ = initialized_ = false;
    configuration_ = {};
    responses_ = 0;
}
