#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobInitlizationManager.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/AppOpenAdManager.h"
#include "platform/ads/DirectAdSdk.h"
#include "tests/game/ads/AdsFixture.h"

namespace {
class AppOpenAdTest : public AdsFixture {
protected:
    // The direct SDK started, the launcher in place, its launch-time ad used up.
    AppOpenAdManager& Ready() {
        GameObject::Create("Init")->AddComponent<AdmobInitlizationManager>();
        AppOpenAdLauncher* launcher = AppOpenAdLauncher::Instance();
        launcher->showShowOpenAdOnOpen = false;
        Tick(1.5f);  // the manager starts the SDK a second in; the launcher loads an ad
        return AppOpenAdManager::Instance();
    }
};

TEST_F(AppOpenAdTest, LaunchShowsTheFirstAdThatLoads) {
    GameObject::Create("Init")->AddComponent<AdmobInitlizationManager>();
    AppOpenAdLauncher::Instance();
    Tick(1.5f);
    EXPECT_EQ(Requests("direct.appopen.show"), 1);
    EXPECT_FALSE(AppOpenAdLauncher::Instance()->showShowOpenAdOnOpen);
}

TEST_F(AppOpenAdTest, AnAdIsFreshForJustUnderFourHours) {
    struct Case {
        double age;
        int shows;
        int newLoads;
    };
    // Ages counted from the ad's load time, not from when the fixture was ready: the edge at
    // exactly four hours is stale.
    for (Case k :
         {Case{3 * 3600 + 59 * 60, 1, 0}, Case{4 * 3600 - 0.001, 1, 0}, Case{4 * 3600, 0, 1}}) {
        SCOPED_TRACE(k.age);
        SetUp();
        AppOpenAdManager& m = Ready();
        ASSERT_TRUE(m.ad);
        int loads = Requests("direct.appopen.load");
        const int64_t sinceLoad = DateTime::UtcNow().ticks - m.loadTime.ticks;
        DateTime::AdvanceClock((k.age * 1e6 - static_cast<double>(sinceLoad)) / 1e6);
        ASSERT_EQ(DateTime::UtcNow().ticks - m.loadTime.ticks, std::llround(k.age * 1e6));
        m.ShowAdIfAvailable();
        EXPECT_EQ(Requests("direct.appopen.show"), k.shows);
        EXPECT_EQ(Requests("direct.appopen.load") - loads, k.newLoads);
    }
}

TEST_F(AppOpenAdTest, TiersFallThroughOncePerPass) {
    struct Case {
        int failures;
        bool held;
        int loads;
    };
    for (Case k : {Case{2, true, 3}, Case{3, false, 3}}) {
        SCOPED_TRACE(k.failures);
        SetUp();
        sim().policy().Format("direct.appopen").failNextLoads = k.failures;
        AppOpenAdManager& m = Ready();
        Tick(120.f, 0.1f);  // nothing reloads by itself
        EXPECT_EQ(bool(m.ad), k.held);
        EXPECT_EQ(m.tierIndex, 1);
        EXPECT_EQ(Requests("direct.appopen.load"), k.loads);
        EXPECT_TRUE(Logged("Failed to load AOA tier 2 - id: direct.appOpenTier2. Reason: No Fill"));
        EXPECT_FALSE(Logged("ca-app-pub-")) << "identifiers stay out of the log";
    }
}

TEST_F(AppOpenAdTest, NoAppOpenOnTheReturnFromTheGamesAdButAfterTheHomeButton) {
    AppOpenAdManager& m = Ready();
    ASSERT_TRUE(m.ad);
    GameObject::Create("Ads")->AddComponent<AdController>();
    Tick(0.5f);
    int paid = 0;
    AdController::instance->ShowRewarded([&] { ++paid; });
    Tick(2.f);  // the ad's screen sends the game to the background and back
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Requests("direct.appopen.show"), 0);

    Application::SetApplicationPause(true);  // the home button
    Tick(0.1f);
    Application::SetApplicationPause(false);
    Tick(0.1f);
    EXPECT_EQ(Requests("direct.appopen.show"), 1);
}

TEST_F(AppOpenAdTest, RemovedAdsStopAppOpenAds) {
    AppOpenAdManager& m = Ready();
    PlayerPrefs::SetInt("ADS_KEY", 0);
    m.ShowAdIfAvailable();
    EXPECT_EQ(Requests("direct.appopen.show"), 0);
}
}  // namespace
