/*
 * Runs an AdController against a simulated ad SDK and judges it by the number of requests the SDK
 * received, the recorded log and the callbacks that fire. A test sets the simulation policy or
 * stored preferences, creates the controller, makes a request and ticks the engine until the
 * simulated ad has run its course. Settings that must shape start-up have to be in place before
 * the controller is created. Request counts are cumulative within a test, so later checks compare
 * against earlier values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "platform/ads/MediationBannerAd.h"
#include "platform/ads/MediationSdk.h"
#include "platform/ads/SimulatedMediationSdk.h"
#include "tests/game/ads/AdsFixture.h"

namespace {
class AdControllerTest : public AdsFixture {
protected:
    AdController* MakeController() {
        GameObject* go = GameObject::Create("AdController");
        AdController* c = go->AddComponent<AdController>();
        // The fixture sets 0.05 s each for initialisation and for a load, so half a second, 30
        // frames, leaves ample room for both.
        Tick(0.5f);  // SDK ready, first interstitial loaded
        return c;
    }
};

TEST_F(AdControllerTest, StartUpSendsTheMetadataInOrderAndCountsTheSession) {
    MakeController();
    const auto& meta = AdRequestLog::MetaData();
    // This check is fatal because the loop below indexes the first 15 entries. The log is an
    // ordered list that keeps repeated keys, which is why "is_child_directed" can be expected
    // twice.
    ASSERT_GE(meta.size(), 17u);
    std::vector<std::string> keys;
    for (size_t i = 0; i < 15; ++i)
        keys.push_back(meta[i].first);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"do_not_sell", "is_child_directed", "is_deviceid_optout",
                                        "is_child_directed", "BidMachine_COPPA", "Yandex_COPPA",
                                        "Meta_Mixed_Audience", "UnityAds_coppa", "Pangle_COPPA",
                                        "Mintegral_COPPA", "Vungle_coppa", "InMobi_AgeRestricted",
                                        "AdMob_TFCD", "DT_IsChild", "DT_COPPA"}));
    EXPECT_EQ(AdRequestLog::Value("mediation.metadata.Pangle_COPPA"), "0");
    EXPECT_EQ(AdRequestLog::Value("mediation.pauseGame"), "true");
    EXPECT_EQ(PlayerPrefs::GetInt("GameSession"), 1);
    EXPECT_EQ(Requests("mediation.init.REWARDED"), 1);
    EXPECT_TRUE(AdController::instance->isSdkInitialized);
}

TEST_F(AdControllerTest, InterstitialGapAfterACloseAndAfterStartUp) {
    AdController* c = MakeController();
    // The gap starts at start-up: half a second in, nothing shows.
    c->ShowAd(AdController::AdType::INTERSTITIAL);
    EXPECT_EQ(Requests("mediation.interstitial.show"), 0);
    EXPECT_TRUE(Logged("-------- Interstitial Ad retur due to ad delay --------"));

    // A real close, then a request a few seconds later.
    c->currentTime_Interstitial = DateTime::UtcNow().AddSeconds(-11);
    c->ShowAd(AdController::AdType::INTERSTITIAL);
    EXPECT_EQ(Requests("mediation.interstitial.show"), 1);
    Tick(1.2f);  // watched and closed; the next one loads a second later
    EXPECT_FALSE(AdController::IsFullScreenAdShowing());
    // The ad lasts 1 s, so 1.2 + 3.8 = 5 s after the show is about 4 s after its close. The stamp
    // was already 11 s old before the show, so the refusal below proves that showing the ad
    // brought it forward.
    Tick(3.8f);
    // The first refusal logged the same text, and without this the check below would pass on that
    // old line.
    Debug::ClearRecorded();
    c->ShowAd(AdController::AdType::INTERSTITIAL);
    EXPECT_EQ(Requests("mediation.interstitial.show"), 1);
    EXPECT_TRUE(Logged("retur due to ad delay"));

    struct Case {
        double secondsSinceClose;
        int shows;
    };
    // The limit lies between 10.0 s, still refused, and 10.5 s, allowed. The one case that shows
    // an ad comes last, so the refused ones leave the loaded interstitial in place for it.
    for (Case k : {Case{5.0, 0}, Case{10.0, 0}, Case{10.5, 1}}) {
        SCOPED_TRACE(k.secondsSinceClose);
        int before = Requests("mediation.interstitial.show");
        c->currentTime_Interstitial = DateTime::UtcNow().AddSeconds(-k.secondsSinceClose);
        c->ShowAd(AdController::AdType::INTERSTITIAL);
        EXPECT_EQ(Requests("mediation.interstitial.show") - before, k.shows);
    }
}

TEST_F(AdControllerTest, AdsSwitchOffStopsInterstitialsAndBannersButNotRewarded) {
    // Set before the controller exists, so that the load at start-up is held back too and the load
    // count can be 0.
    PlayerPrefs::SetInt("ADS_KEY", 0);
    AdController* c = MakeController();
    Tick(1.f);
    // The earliest possible time puts the gap far in the past, so a refusal can't be blamed on it.
    c->currentTime_Interstitial = DateTime::MinValue();
    c->ShowAd(AdController::AdType::INTERSTITIAL);
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    EXPECT_EQ(Requests("mediation.interstitial.load"), 0);
    EXPECT_EQ(Requests("mediation.interstitial.show"), 0);
    EXPECT_EQ(Requests("mediation.banner.load"), 0);

    int paid = 0;
    c->ShowRewarded([&] { ++paid; });
    EXPECT_EQ(Requests("mediation.rewarded.show"), 1);
    Tick(1.5f);
    EXPECT_EQ(paid, 1);
    // Once paid, the stored callback is cleared, so a later reward can't pay it again.
    EXPECT_FALSE(c->action);
}

TEST_F(AdControllerTest, InterstitialLoadFailuresBackOffUpToSixtyFourSeconds) {
    // More failures than the loop can reach, so no success resets the back-off. The zero latency
    // keeps load time out of the measured gaps.
    sim().policy().Format("mediation.interstitial").failNextLoads = 1000;
    sim().policy().Format("mediation.interstitial").loadLatency = 0.f;
    // MakeController would tick past the first load before its time could be recorded.
    GameObject::Create("AdController")->AddComponent<AdController>();
    std::vector<float> loads;
    int seen = 0;
    const float dt = 1.f / 50.f;
    // The seven expected waits add up to 190 s, so the 300 s bound leaves room while still ending
    // the loop if loads stop coming.
    while (loads.size() < 8 && Time::realtimeSinceStartup < 300.f) {
        Engine::Get().Tick(dt);
        if (Requests("mediation.interstitial.load") != seen) {
            seen = Requests("mediation.interstitial.load");
            loads.push_back(Time::realtimeSinceStartup);
        }
    }
    ASSERT_EQ(loads.size(), 8u);
    // Eight loads give seven gaps. The wait doubles from 2 s and stays at 64 s from the sixth
    // retry on.
    const float expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (int i = 0; i < 7; ++i) {
        // The answer comes a frame after the load; the reload waits the back-off from there.
        EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 3 * dt) << "retry " << i + 1;
    }
}

TEST_F(AdControllerTest, SkippedRewardedKeepsTheCallbackForTheNextSuccess) {
    AdController* c = MakeController();
    int cancels = 0, gives = 0, first = 0, second = 0;
    AdController::cancelRewardedAdMethod += [&] { ++cancels; };
    AdController::gaveRewardMethod += [&] { ++gives; };

    sim().policy().viewer = AdViewerAction::CloseEarly;
    c->ShowRewarded([&] { ++first; });
    Tick(3.f);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(gives, 0);
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(c->action) << "a skip leaves the callback stored";

    sim().policy().viewer = AdViewerAction::Watch;
    // The new request replaces the callback left over from the skip, so the reward pays second
    // once and first stays at 0.
    c->ShowRewarded([&] { ++second; });
    Tick(3.f);
    EXPECT_EQ(gives, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdControllerTest, RewardAfterCloseStillPaysOnce) {
    AdController* c = MakeController();
    int cancels = 0, paid = 0;
    AdController::cancelRewardedAdMethod += [&] { ++cancels; };
    // The close arrives before the reward here, so the controller must not take a close without a
    // reward as a skip straight away. With each callback also doubled, it has to pay on the first
    // reward and ignore the second.
    sim().policy().rewardOrder = AdRewardOrder::AfterClose;
    sim().policy().duplicateRate = 1.f;  // every callback twice
    c->ShowRewarded([&] { ++paid; });
    Tick(4.f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(cancels, 0);
}

TEST_F(AdControllerTest, SubstituteInterstitialIgnoresTheGapAndPaysOnClose) {
    // With a fill rate of 0 no rewarded ad can load, which forces the choice between a substitute
    // and a "no ad" report.
    sim().policy().Format("mediation.rewarded").fillRate = 0.f;
    AdController* c = MakeController();
    c->CallLpIntersititial = true;
    int paid = 0;
    c->ShowRewarded([&] { ++paid; });  // 0.5 s after start-up: well inside the gap
    EXPECT_EQ(Requests("mediation.interstitial.show"), 1);
    // The flag marks the interstitial as one that owes a reward. It is set as soon as the ad shows
    // and is down again once the close has paid.
    EXPECT_TRUE(AdConstants::isShowingLPIntersititialReward);
    Tick(1.5f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(AdConstants::isShowingLPIntersititialReward);
}

TEST_F(AdControllerTest, NoRewardedAndNoSubstituteReportsNoAd) {
    sim().policy().Format("mediation.rewarded").fillRate = 0.f;
    AdController* c = MakeController();
    int none = 0, paid = 0;
    AdController::noRewardedVideoMethod += [&] { ++none; };
    // CallLpIntersititial is left at its default here, so the loaded interstitial is not used as a
    // substitute. The report comes within the call itself, as no tick follows before the check.
    c->ShowRewarded([&] { ++paid; });
    EXPECT_EQ(none, 1);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(Logged("-------- No Rewarded Ad Available --------"));
}

TEST_F(AdControllerTest, BannerLoadsOnceAndRetriesOnlyUntilOneHasLoaded) {
    AdController* c = MakeController();
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    // The second call comes while the first load is still running and must not start another.
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    EXPECT_EQ(Requests("mediation.banner.load"), 1);
    Tick(0.2f);
    EXPECT_TRUE(c->isBannerAdShowing);
    EXPECT_FALSE(c->canDestoryBanner);
    // The hide names BANNER although the show named ADAPTIVE, and the same banner goes away: the
    // type does not pick out which one to hide.
    c->HideBannerAd(AdController::BannerAdTypes::BANNER);
    EXPECT_FALSE(c->isBannerAdShowing);
    EXPECT_FALSE(c->bannerAd->isVisible());
}

TEST_F(AdControllerTest, ABannerShownAgainAfterAHideCanBeToggled) {
    AdController* c = MakeController();
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    Tick(0.2f);
    c->HideBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    // No tick comes between a hide, show or toggle and its check, so each must take effect within
    // the call.
    EXPECT_TRUE(sim().mediation().shownBanners().empty());
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    EXPECT_EQ(Requests("mediation.banner.load"), 1) << "the loaded banner is reused";
    EXPECT_EQ(sim().mediation().shownBanners().size(), 1u);
    EXPECT_TRUE(c->isBannerAdShowing);
    c->ToggleBannerVisibility(false);
    EXPECT_TRUE(sim().mediation().shownBanners().empty());
    c->ToggleBannerVisibility(true);
    EXPECT_EQ(sim().mediation().shownBanners().size(), 1u);
}

// The game's interface asks for the banner when it starts, which may be before the SDK is
// ready: the first load fails and the retry must still put the banner on screen.
TEST_F(AdControllerTest, ABannerAskedForBeforeTheSdkIsReadyShowsWhenTheRetryLoads) {
    // Ten times the fixture's latency. MakeController is avoided because its half second of ticks
    // could finish the initialisation before the banner is asked for.
    sim().policy().initLatency = 0.5f;
    AdController* c = GameObject::Create("AdController")->AddComponent<AdController>();
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    Tick(0.3f);
    EXPECT_TRUE(Logged("-------- Banner ad failed to load with error code: "));
    EXPECT_TRUE(sim().mediation().shownBanners().empty());
    Tick(2.5f);
    // One failed load at the start plus one retry. By now 2.8 s have passed, well after the SDK
    // became ready at about 0.5 s.
    EXPECT_EQ(Requests("mediation.banner.load"), 2);
    auto shown = sim().mediation().shownBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, MediationBannerPosition::BOTTOM_CENTER);
    EXPECT_EQ(shown[0].size, MediationBannerSize::BANNER);
    EXPECT_TRUE(c->isBannerAdShowing);
}

TEST_F(AdControllerTest, AHideWhileTheBannerLoadsWinsOverShowOnLoad) {
    AdController* c = MakeController();
    // Set by hand so that the flag would show the banner on load; the hide below must win over it.
    c->showBannerOnIntialization = true;
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    c->HideBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    Tick(0.2f);
    // Proves that the load finished, so the empty list below is due to the hide and not to a
    // banner still on its way.
    ASSERT_TRUE(c->bannerAd && c->bannerAd->isLoaded());
    EXPECT_TRUE(sim().mediation().shownBanners().empty());
    EXPECT_FALSE(c->isBannerAdShowing);
    EXPECT_FALSE(c->showBannerOnIntialization);
}

// Which start runs first, the remove-ads button's or the interface's, is the scene's business.
TEST_F(AdControllerTest, BoughtAdsKeepTheBannerOffEvenWhenTheHideComesFirst) {
    // "NoAds" blocks the banner even though the show comes after the hide, and no load is
    // requested at all.
    PlayerPrefs::SetInt("NoAds", 1);
    AdController* c = MakeController();
    c->HideBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    c->ShowBannerAd(AdController::BannerAdTypes::ADAPTIVE);
    Tick(0.2f);
    EXPECT_EQ(Requests("mediation.banner.load"), 0);
    EXPECT_TRUE(sim().mediation().shownBanners().empty());
    EXPECT_FALSE(c->isBannerAdShowing);
    // Interstitials still follow "ADS_KEY" alone.
    c->currentTime_Interstitial = DateTime::MinValue();
    c->ShowAd(AdController::AdType::INTERSTITIAL);
    EXPECT_EQ(Requests("mediation.interstitial.show"), 1);
}

TEST_F(AdControllerTest, SecondControllerDestroysItself) {
    AdController* first = MakeController();
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<AdController>();
    Tick(0.1f);
    EXPECT_EQ(AdController::instance, first);
    // The copy gives way without counting a second session.
    EXPECT_EQ(PlayerPrefs::GetInt("GameSession"), 1);
}
}  // namespace
