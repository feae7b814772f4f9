/*
 * Sends the AdController's requests to an AdmobAdController backed by a simulated direct SDK, and
 * checks loading, showing and paying on that route. Build puts both controllers on one object,
 * adds the initialisation manager and ticks until both ad formats have loaded. The tests then ask
 * for ads mostly through the AdController and read the request counts, the log and the callbacks.
 */
#include <gtest/gtest.h>

#include <thread>

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobAdController.h"
#include "game/ads/AdmobInitlizationManager.h"
#include "platform/ads/MainThreadQueue.h"
#include "platform/ads/SimulatedDirectAdSdk.h"
#include "tests/game/ads/AdsFixture.h"

namespace {
class AdmobAdControllerTest : public AdsFixture {
protected:
    void Build(bool lowMemory = false) {
        // Set before the components exist, so that their first decision to load already sees the
        // small memory size.
        if (lowMemory) Application::SetSystemMemorySize(512);
        GameObject* go = GameObject::Create("Ads");
        controller = go->AddComponent<AdController>();
        controller->callOnlyAdmob = true;
        admob = go->AddComponent<AdmobAdController>();
        GameObject::Create("Init")->AddComponent<AdmobInitlizationManager>();
        // The rewarded ad is the last to come, at about 1 + 6 = 7 s, so 8 s leaves a margin of
        // roughly one second.
        Tick(8.f);  // SDK after 1 s; interstitial 2 s and rewarded 6 s later
    }
    AdController* controller = nullptr;
    AdmobAdController* admob = nullptr;
};

TEST_F(AdmobAdControllerTest, RewardFromAnSdkThreadPaysOnceOnTheMainThread) {
    Build();
    ASSERT_TRUE(admob->rewardedAd);
    // The SDK was asked for main-thread events; this one ignores the request.
    sim().direct().SetRaiseAdEventsOnUnityMainThread(false);
    // Each callback arrives twice and from another thread, yet the reward must be paid once.
    sim().policy().duplicateRate = 1.f;
    const auto mainThread = std::this_thread::get_id();
    int paid = 0;
    bool onMain = true;
    controller->ShowRewarded([&] {
        ++paid;
        // The && keeps a failure: once a call arrives on another thread, a later one on the main
        // thread can't turn the flag back to true.
        onMain = onMain && std::this_thread::get_id() == mainThread;
    });
    Tick(3.f);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(admob->hasRewardedGaveReward);
    EXPECT_FALSE(AdController::IsFullScreenAdShowing());
}

TEST_F(AdmobAdControllerTest, RemovedAdsStopTheInterstitialButNotTheRewarded) {
    Build();
    // The ads are already loaded at this point, so the refusal has to happen at show time. Both
    // ways in are tried, through the AdController and directly.
    PlayerPrefs::SetInt("ADS_KEY", 0);
    controller->ShowAd(AdController::AdType::INTERSTITIAL_ADMOB);
    admob->showAd(AdController::AdType::INTERSTITIAL_ADMOB, false);
    EXPECT_EQ(Requests("direct.interstitial.show"), 0);
    EXPECT_TRUE(Logged("USER has remove ads INTERSTITIAL_ADMOB cannnot be shown"));
    int paid = 0;
    controller->ShowRewarded([&] { ++paid; });
    Tick(2.f);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdmobAdControllerTest, LowMemoryDevicesNeverLoad) {
    Build(true);
    EXPECT_EQ(Requests("direct.interstitial.load"), 0);
    EXPECT_EQ(Requests("direct.rewarded.load"), 0);
    EXPECT_TRUE(Logged("---Stoping Admob Interstitial load Low memory"));
    EXPECT_TRUE(Logged("---Stoping Admob Rewarded load Low memory"));
    int none = 0;
    AdController::noRewardedVideoMethod += [&] { ++none; };
    // With nothing loaded, the request ends in the "no ad" callback within the call, without a
    // tick.
    controller->ShowRewarded([] {});
    EXPECT_EQ(none, 1);
}

TEST_F(AdmobAdControllerTest, RewardedCloseCountsTowardsTheReloadBackOff) {
    Build();
    int loads = Requests("direct.rewarded.load");
    controller->ShowRewarded([] {});
    // The ad closes after about 1 s and the reload is due about 2 s later, at 3 s. The check at
    // 1.5 s comes before it and the one at 3.5 s after it.
    Tick(1.5f);  // watched and closed: the counter grows, the reload waits 2 s
    EXPECT_EQ(admob->rewardRetryAttempt, 1);
    EXPECT_EQ(Requests("direct.rewarded.load"), loads);
    Tick(2.f);
    EXPECT_EQ(Requests("direct.rewarded.load"), loads + 1);
}
TEST_F(AdmobAdControllerTest, AControllerMadeAfterTheSdkStartedLoadsAndACopyTakesNoRole) {
    // The SDK starts in the splash scene, before the game scene brings the controller.
    GameObject::Create("Init")->AddComponent<AdmobInitlizationManager>();
    Tick(2.f);
    ASSERT_TRUE(AdmobInitlizationManager::instance->sdkInitialized());
    // Build adds a second initialisation manager while the first is already running, and both ads
    // must still load.
    Build();
    EXPECT_TRUE(admob->interstitialAdmobAd);
    EXPECT_TRUE(admob->rewardedAd);

    // A reload brings a copy on the ad controller's object, which gives way and is destroyed.
    GameObject* copy = GameObject::Create("Ads");
    copy->AddComponent<AdController>();
    copy->AddComponent<AdmobAdController>();
    Tick(0.1f);
    EXPECT_EQ(AdmobAdController::Instance, admob);
    const int loads = Requests("direct.interstitial.load");
    // Longer than the 2 s and 6 s start delays, so a copy that had taken on the role would have
    // asked for an interstitial by now.
    Tick(10.f);
    EXPECT_EQ(Requests("direct.interstitial.load"), loads);
}

}  // namespace
