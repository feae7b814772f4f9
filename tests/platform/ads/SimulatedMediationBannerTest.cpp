// Which banners the simulated mediation SDK has on screen: the desktop draws exactly these.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Engine.h"
#include "platform/ads/AdSimulationSystem.h"
#include "platform/ads/MediationBannerAd.h"
#include "platform/ads/SimulatedMediationSdk.h"

namespace {
class SimulatedMediationBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        Application::ResetState();
        Engine::Get().AddSystem(&AdSimulationSystem::Instance());
        AdSimulationSystem::Instance().Reset();
        AdSimulationPolicy& p = AdSimulationSystem::Instance().policy();
        p.initLatency = 0.05f;
        p.Format("mediation.banner").loadLatency = 0.05f;
    }
    void TearDown() override {
        AdSimulationSystem::Instance().Reset();
        Engine::Reset();
        Application::ResetState();
    }

    static SimulatedMediationSdk& Sdk() { return AdSimulationSystem::Instance().mediation(); }
    static void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 0.02f)
            Engine::Get().Tick(0.02f);
    }
    static void StartSdk() {
        Sdk().Init("a1b2c3d4e", {"REWARDED"}, nullptr, nullptr);
        Run(0.1f);
        ASSERT_TRUE(Sdk().IsInitialized());
    }
    static std::shared_ptr<MediationBannerAd> Banner(
        MediationBannerSize size, bool displayOnLoad,
        MediationBannerPosition position = MediationBannerPosition::BOTTOM_CENTER) {
        return std::make_shared<MediationBannerAd>("testbanner000000", size, position,
                                                   displayOnLoad, false);
    }
};

TEST_F(SimulatedMediationBannerTest, ABannerIsShownOnlyWhileLoadedVisibleAndAlive) {
    StartSdk();
    auto banner = Banner(MediationBannerSize::ADAPTIVE, /*displayOnLoad=*/true);
    banner->LoadAd();
    EXPECT_TRUE(Sdk().shownBanners().empty()) << "nothing before the load answers";
    Run(0.1f);
    auto shown = Sdk().shownBanners();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].position, MediationBannerPosition::BOTTOM_CENTER);
    EXPECT_EQ(shown[0].size, MediationBannerSize::ADAPTIVE);

    banner->HideAd();
    EXPECT_TRUE(Sdk().shownBanners().empty());
    banner->ShowAd();
    EXPECT_EQ(Sdk().shownBanners().size(), 1u);

    banner->DestroyAd();
    EXPECT_TRUE(Sdk().shownBanners().empty());
    banner->ShowAd();
    EXPECT_TRUE(Sdk().shownBanners().empty()) << "a destroyed banner never comes back";
}

TEST_F(SimulatedMediationBannerTest, HiddenFailedAndDroppedBannersAreNotShown) {
    StartSdk();
    // Loaded without display on load: on screen only once shown.
    auto quiet = Banner(MediationBannerSize::BANNER, /*displayOnLoad=*/false,
                        MediationBannerPosition::TOP_CENTER);
    quiet->LoadAd();
    Run(0.1f);
    EXPECT_TRUE(quiet->isLoaded());
    EXPECT_TRUE(Sdk().shownBanners().empty());

    // A load without fill shows nothing, even when asked to show.
    AdSimulationSystem::Instance().policy().Format("mediation.banner").fillRate = 0.f;
    auto unfilled = Banner(MediationBannerSize::ADAPTIVE, true);
    unfilled->LoadAd();
    Run(0.1f);
    unfilled->ShowAd();
    EXPECT_TRUE(Sdk().shownBanners().empty());

    // Two on screen: both, oldest first, each with its own place and size.
    AdSimulationSystem::Instance().policy().Format("mediation.banner").fillRate = 1.f;
    quiet->ShowAd();
    auto rect =
        Banner(MediationBannerSize::MEDIUM_RECTANGLE, true, MediationBannerPosition::CENTER);
    rect->LoadAd();
    rect->LoadAd();  // a second load of the same banner is still one banner
    Run(0.1f);
    auto shown = Sdk().shownBanners();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].position, MediationBannerPosition::TOP_CENTER);
    EXPECT_EQ(shown[0].size, MediationBannerSize::BANNER);
    EXPECT_EQ(shown[1].position, MediationBannerPosition::CENTER);
    EXPECT_EQ(shown[1].size, MediationBannerSize::MEDIUM_RECTANGLE);

    // The game let go of one without destroying it: gone from the screen with it.
    rect.reset();
    ASSERT_EQ(Sdk().shownBanners().size(), 1u);

    // A reset of the simulation forgets every banner.
    AdSimulationSystem::Instance().Reset();
    EXPECT_TRUE(Sdk().shownBanners().empty());
}
}  // namespace
