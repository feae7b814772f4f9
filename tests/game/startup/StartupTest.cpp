/*
 * Measures how long the splash screens and the loading cover take, in simulated time. The fixture
 * points Resources at a small test content folder and starts each test on a fresh engine with the
 * tween system added. RunSplash and RunCover build an inactive object, fill in its fields, switch
 * it on and tick the engine until the awaited change or a frame limit. They return what they saw,
 * and the tests compare that with bounds worked out from the delays and the frame length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/EngineSetup.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/startup/HomeSplashScreen.h"
#include "game/startup/InsectSplashScreen.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SplashScreen.h"
#include "game/startup/StartupTypes.h"

namespace {

constexpr float kDtStartup = 1.f / 60.f;

class StartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterEngineTypes(Registry::Get());
        RegisterStartupTypes(Registry::Get());
    }
    void SetUp() override {
        saved_ = Resources::ContentRoot();
        Resources::SetContentRoot(std::filesystem::path(CHITIN_SOURCE_DIR) /
                                  "tests/game/startup/content");
        Resources::ClearCache();
        BuildList::Reload();
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }
    void TearDown() override {
        // Clears the scene while the test content is still the current root; only then do the old
        // root, cache and build list come back.
        Engine::Reset();
        Resources::SetContentRoot(saved_);
        Resources::ClearCache();
        BuildList::Reload();
    }

    std::filesystem::path saved_;
};

// What one splash run showed. maxFillBeforeReady is the highest fill seen below 1, and switchedAt
// stays at -1 if the target scene never appeared.
struct SplashRun {
    float maxFillBeforeReady = 0.f;
    float switchedAt = -1.f;  // seconds until the target scene showed
};

// Drives one splash screen over a bare bar until the target scene (build index 2) shows.
template <class Splash, class Setup>
SplashRun RunSplash(Setup setup) {
    GameObject* barObject = GameObject::Create("Bar");
    Image* bar = barObject->AddComponent<Image>();
    bar->SetFillAmount(0.5f);  // the splash starts it from empty
    GameObject* go = GameObject::Create("Splash");
    // Kept inactive until setup has filled in the scene indices and the bar, so the component does
    // not start on unset fields.
    go->SetActive(false);
    Splash* splash = go->AddComponent<Splash>();
    setup(*splash, bar);
    go->SetActive(true);

    SplashRun run;
    float elapsed = 0.f;
    // The scene switch can destroy the bar. The Ref then tests false, where a raw pointer would
    // dangle.
    Ref<Image> barRef = bar;
    // 600 frames are 10 s, well beyond the longest case of about 3.5 s.
    for (int frame = 0; frame < 600; ++frame) {
        Engine::Get().Tick(kDtStartup);
        elapsed += kDtStartup;
        // Looked up before the bar is checked, so a frame that both shows the target and destroys
        // the bar still counts as a switch.
        if (GameObject::Find("TargetMarker")) {
            run.switchedAt = elapsed;
            break;
        }
        if (!barRef) break;
        // A full bar is left out; otherwise the maximum would end at 1 and hide where the bar had
        // been waiting.
        if (barRef->fillAmount() < 1.f) {
            run.maxFillBeforeReady = std::max(run.maxFillBeforeReady, barRef->fillAmount());
        }
    }
    return run;
}

TEST_F(StartupTest, SplashBarHoldsNearHoldFillThenSwitchesAfterMinimumPlusOneSecond) {
    struct Case {
        const char* name;
        float minTime;
        // A plain function pointer, which lambdas without captures convert to. It lets three
        // classes with differently named fields share one table.
        SplashRun (*run)();
    };
    const Case cases[] = {
        {"SplashScreen", 2.5f,
         [] {
             return RunSplash<SplashScreen>([](SplashScreen& s, Image* bar) {
                 // Checks the class's own default. The timing bounds below use the table's
                 // minTime, so the two must agree.
                 EXPECT_FLOAT_EQ(s.minTimeToComplete, 2.5f);
                 s.sceneToLoad = 2;
                 s.sceneTounLoad = 1;
                 s.Loading = bar;
             });
         }},
        {"InsectSplashScreen", 2.f,
         [] {
             return RunSplash<InsectSplashScreen>([](InsectSplashScreen& s, Image* bar) {
                 EXPECT_FLOAT_EQ(s.minTimeToComplete, 2.f);
                 s.sceneToLoad = 2;
                 s.sceneTounLoad = 1;
                 s.Loading = bar;
             });
         }},
        {"HomeSplashScreen", 1.2f,
         [] {
             return RunSplash<HomeSplashScreen>([](HomeSplashScreen& s, Image* bar) {
                 EXPECT_FLOAT_EQ(s.minTimeToComplete, 1.2f);
                 s.sceneToLoad1 = 2;
                 s.sceneTounLoad1 = 1;
                 s.Loading1 = bar;
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplashRun run = c.run();
        // The bar stops at the first frame past 0.85, so it may overshoot by one frame's step.
        EXPECT_GT(run.maxFillBeforeReady, 0.84f);
        // For 1.2 s one frame adds 0.0167 / 1.2, about 0.0139, so the limit is about 0.864; for
        // 2.5 s it is about 0.857.
        EXPECT_LE(run.maxFillBeforeReady, 0.85f + kDtStartup / c.minTime + 1e-4f);
        ASSERT_GT(run.switchedAt, 0.f) << "the target scene never showed";
        // The engine's load takes a few frames; the minimum plus the full bar's second bound it.
        EXPECT_GE(run.switchedAt, c.minTime + 1.f);
        // Ten frames are about 0.167 s, so the 2.5 s case must switch between 3.5 and 3.667 s.
        EXPECT_LE(run.switchedAt, c.minTime + 1.f + 10 * kDtStartup);
        // Removes the target scene's marker, which the next case would otherwise find on its first
        // frame. The tween system has to be added again after the reset.
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }
}

TEST_F(StartupTest, SplashWithoutBarOrValidSceneStillFinishesQuietly) {
    GameObject* go = GameObject::Create("Splash");
    go->SetActive(false);
    auto* splash = go->AddComponent<InsectSplashScreen>();
    splash->sceneToLoad = 99;  // not in the build list
    splash->sceneTounLoad = 99;
    go->SetActive(true);
    // 240 frames are 4 s, past the 2 s minimum and the extra second.
    for (int i = 0; i < 240; ++i)
        Engine::Get().Tick(kDtStartup);
    ASSERT_TRUE(splash->operation);
    EXPECT_TRUE(splash->operation->isDone);
    EXPECT_FALSE(splash->DoneLoading);  // raised after 3 s and consumed the next frame
}

// What one cover run showed. hiddenAt stays at -1 if the cover was still active when the frame
// limit ran out.
struct CoverRun {
    int steps = 0;
    float hiddenAt = -1.f;
};

CoverRun RunCover(float startValue) {
    GameObject* go = GameObject::Create("Cover");
    go->SetActive(false);
    Slider* slider = go->AddComponent<Slider>();
    slider->SetValue(startValue);
    auto* cover = go->AddComponent<Loading::LoadingScreen>();
    cover->slider = slider;
    go->SetActive(true);
    CoverRun run;
    float elapsed = 0.f;
    // Fine frames, so each wait overshoots its delay by at most a millisecond.
    for (int i = 0; i < 10000 && go->activeSelf(); ++i) {
        Engine::Get().Tick(0.001f);
        elapsed += 0.001f;
    }
    if (!go->activeSelf()) run.hiddenAt = elapsed;
    // The timer grows by kStepGrowth on each step, so the division recovers the number of steps.
    // Adding 0.5 rounds to the nearest, since a float result just under 46 would otherwise be cut
    // to 45.
    run.steps = static_cast<int>(cover->timer / Loading::LoadingScreen::kStepGrowth + 0.5f);
    EXPECT_TRUE(cover->isComplete);
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    return run;
}

TEST_F(StartupTest, LoadingCoverHidesAtTheStepAfterItsSliderIsFull) {
    struct Case {
        float start;
        // From 0, 44 steps add up to 0.990 and the 45th would make 1.035. A slider that starts
        // full needs no filling, so its first step hides the cover.
        int hidingStep;
    };
    // 0.001 + 0.002 + … reaches 1 at the 45th step (clamped), so the 46th hides the cover.
    for (Case c : {Case{0.f, 46}, Case{1.f, 1}}) {
        SCOPED_TRACE(c.start);
        CoverRun run = RunCover(c.start);
        EXPECT_EQ(run.steps, c.hidingStep);
        // One delay before the first step, then one per step.
        const float expected = 0.07f * static_cast<float>(c.hidingStep);
        // For 46 steps the expected time is 3.22 s and the accepted range 3.218 to 3.268 s; for
        // one step it is 0.068 to 0.073 s.
        EXPECT_GE(run.hiddenAt, expected - 0.002f);
        EXPECT_LE(run.hiddenAt, expected + 0.001f * static_cast<float>(c.hidingStep) + 0.002f);
        Engine::Reset();
        Engine::Get().AddSystem(&TweenSystem::Instance());
    }
}

TEST_F(StartupTest, LoadingCoverStartSceneHidesAfterItsDelay) {
    GameObject* go = GameObject::Create("Cover");
    auto* cover = go->AddComponent<Loading::LoadingScreen>();
    cover->delay = 100.f;  // keep the slider routine out of the way
    cover->StartScene();
    for (int i = 0; i < 170; ++i)
        Engine::Get().Tick(0.01f);
    // Still shown after 1.7 s and hidden by 1.9 s, which brackets StartScene's own wait.
    EXPECT_TRUE(go->activeSelf());
    for (int i = 0; i < 20; ++i)
        Engine::Get().Tick(0.01f);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
