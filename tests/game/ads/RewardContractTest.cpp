// The reward contract under every SDK event order we can think of: the callback runs exactly
// once, on the main thread, when the reward was earned, and never otherwise; no app-open ad
// ever goes over the game's own full-screen ad.

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobAdController.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/AppOpenAdManager.h"
#include "platform/ads/DirectAppOpenAd.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/SimulatedDirectAdSdk.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "platform/analytics/AppStateNotifier.h"
#include "tests/game/ads/AdsFixture.h"

namespace {
enum class Ev { Reward, Close, ShowFailed, Background, Foreground };

class RewardContractTest : public AdsFixture {};

// Shows nothing itself: the test plays the SDK's part, event by event.
class ScriptedMediationSdk : public SimulatedMediationSdk {
public:
    void ShowRewardedVideo(const std::string&) override { SetRewardedAvailable(false); }
};

TEST_F(RewardContractTest, SeededEventOrdersPayExactlyOnceWhenEarned) {
    ScriptedMediationSdk sdk;
    MediationSdk::Install(&sdk);
    GameObject* go = GameObject::Create("Ads");
    AdController* c = go->AddComponent<AdController>();
    AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance();
    launcher->showShowOpenAdOnOpen = false;
    sim().direct().SetRaiseAdEventsOnUnityMainThread(true);  // as the game asks
    Tick(0.2f);
    AppOpenAdManager& appOpen = AppOpenAdManager::Instance();

    std::mt19937 rng(20240601);
    auto roll = [&](int n) { return int(rng() % uint32_t(n)); };
    const std::thread::id mainThread = std::this_thread::get_id();
    int overlaps = 0;
    // Lets the grace run out. An app-open ad shown on a return freezes the game until it
    // closes, as the phone does, so the grace counts only after it.
    auto settle = [] {
        for (int i = 0; i < 200 && Engine::Get().applicationPaused(); ++i)
            Engine::Get().Tick(0.1f);
        Engine::Get().Tick(AdController::kLateRewardGraceSeconds + 0.1f);
    };

    for (int run = 0; run < 10000; ++run) {
        SCOPED_TRACE(run);
        // A fresh app-open ad waits, so any wrongly timed foreground would show it.
        appOpen.ad = std::make_shared<DirectAppOpenAd>("unit", ResponseInfo{});
        appOpen.loadTime = DateTime::UtcNow();
        appOpen.isShowingAd = false;
        AdConstants::resumeFromAds = roll(2) == 0;
        c->currentTime_Rewarded = DateTime::MinValue();
        sdk.SetRewardedAvailable(true);

        // The SDK's story of this ad.
        std::vector<Ev> events;
        int n = 1 + roll(6);
        for (int i = 0; i < n; ++i)
            events.push_back(Ev(roll(5)));
        if (roll(4) != 0) events.push_back(Ev::Close);  // mostly the ad does close
        std::vector<bool> offThread;
        for (size_t i = 0; i < events.size(); ++i)
            offThread.push_back(roll(20) == 0);

        // What a correct controller must do with it: the first close or show failure ends the
        // show; a reward before that, or within the grace after a close, is earned.
        // A show failure voids the show, reward or not (the fallback takes over).
        bool showing = true, awaiting = false, earned = false, closed = false;
        bool returned = false;  // the player came back to the game after the close
        for (Ev e : events) {
            if (closed && e == Ev::Foreground) returned = true;
            if (e == Ev::Reward && (showing || awaiting)) earned = true;
            if (e == Ev::Reward && awaiting) awaiting = false;
            if (showing && e == Ev::Close) {
                showing = false;
                closed = true;
                awaiting = !earned;
            }
            if (showing && e == Ev::ShowFailed) {
                showing = false;
                earned = false;
            }
        }

        int paid = 0;
        bool onMain = true;
        c->ShowRewarded([&] {
            ++paid;
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        ASSERT_TRUE(AdController::IsFullScreenAdShowing());
        int appOpenShows = Requests("direct.appopen.show");
        bool closedYet = false;
        for (size_t i = 0; i < events.size(); ++i) {
            auto emit = [&sdk, e = events[i]] {
                switch (e) {
                    case Ev::Reward:
                        sdk.EmitRewarded();
                        break;
                    case Ev::Close:
                        sdk.EmitRewardedClosed();
                        break;
                    case Ev::ShowFailed:
                        sdk.EmitRewardedShowFailed("simulated");
                        break;
                    default:
                        break;
                }
            };
            if (events[i] == Ev::Background || events[i] == Ev::Foreground) {
                AppStateNotifier::Notify(events[i] == Ev::Background ? AppState::Background
                                                                     : AppState::Foreground);
            } else if (offThread[i]) {
                std::thread t(emit);
                t.join();
                MainThreadQueue::Drain();
            } else {
                emit();
            }
            if (!closedYet && AdController::IsFullScreenAdShowing() &&
                Requests("direct.appopen.show") != appOpenShows) {
                ++overlaps;
            }
            closedYet = closedYet || !AdController::IsFullScreenAdShowing();
        }
        // Right after the ad: the return to the game never brings an app-open ad.
        if (closed && !returned) {
            int before = Requests("direct.appopen.show");
            AppStateNotifier::Notify(AppState::Background);
            AppStateNotifier::Notify(AppState::Foreground);
            EXPECT_EQ(Requests("direct.appopen.show"), before)
                << "app-open on the return from an ad";
        }
        // An ad still on screen has not paid yet, whatever it earned.
        settle();
        std::string story;
        for (Ev e : events)
            story += "RCFBG"[int(e)];
        ASSERT_EQ(paid, earned && !showing ? 1 : 0) << story;
        // Its close settles it; then nothing is left open for the next story.
        AppStateNotifier::Notify(AppState::Foreground);
        if (AdController::IsFullScreenAdShowing()) sdk.EmitRewardedClosed();
        settle();
        ASSERT_EQ(paid, earned ? 1 : 0) << story;
        ASSERT_TRUE(onMain);
        ASSERT_FALSE(c->rewardSession().IsOpen());
        if (earned) {
            ASSERT_FALSE(c->action) << "the callback is cleared once paid";
        }
        // Stray events after the show pay nothing.
        sdk.EmitRewarded();
        sdk.EmitRewardedClosed();
        settle();
        ASSERT_EQ(paid, earned ? 1 : 0) << story;
    }
    EXPECT_EQ(overlaps, 0);
    Engine::Reset();
    MediationSdk::Install(nullptr);
}

// The same contract through the simulated SDK itself: random fill, viewer, reward order,
// duplicates and show failures; the callback pays exactly when the viewer watched to the end
// and the SDK sent the reward.
TEST_F(RewardContractTest, SimulatedSdkPoliciesNeverPayTwiceOrUnearned) {
    GameObject* go = GameObject::Create("Ads");
    AdController* c = go->AddComponent<AdController>();
    Tick(0.3f);
    std::mt19937 rng(7);
    int overlap = 0;
    int fullScreen = 0;
    AdSimulationSystem::fullScreenChanged += [&](AdKind, bool on) { fullScreen += on ? 1 : -1; };
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        AdSimulationPolicy& p = sim().policy();
        p.viewer = AdViewerAction(rng() % 3);
        p.rewardOrder = AdRewardOrder(rng() % 3);
        p.duplicateRate = (rng() % 2) ? 0.5f : 0.f;
        p.Format("mediation.rewarded").showFailRate = (rng() % 4 == 0) ? 1.f : 0.f;
        p.adDuration = 0.2f;
        p.closeEarlyAt = 0.1f;
        Tick(1.1f, 0.05f);  // the rewarded gap and any reload
        bool available = c->IsRewardedAdAvailable();
        bool fails = p.Format("mediation.rewarded").showFailRate > 0.f;
        bool earned = available && !fails && p.viewer == AdViewerAction::Watch &&
                      p.rewardOrder != AdRewardOrder::Missing;
        int paid = 0;
        c->ShowRewarded([&] { ++paid; });
        for (int i = 0; i < 60; ++i) {
            Engine::Get().Tick(0.05f);
            if (fullScreen > 1) ++overlap;
        }
        ASSERT_EQ(paid, earned ? 1 : 0)
            << "viewer " << int(p.viewer) << " order " << int(p.rewardOrder);
    }
    EXPECT_EQ(overlap, 0);
}
}  // namespace
