#include <gtest/gtest.h>

#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/utils/FunctionTimer.h"

namespace {
using MergeSystem::FunctionTimer;

struct FunctionTimerTest : EngineTest {
    void TearDown() override {
        Time::timeScale = 1.f;
        EngineTest::TearDown();
    }
};

TEST_F(FunctionTimerTest, FiresOnceInTheFirstFrameBeyondItsDelay) {
    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, 3.f);
    ASSERT_NE(GameObject::Find("TimerObject"), nullptr);
    Frames(6, 0.5f);  // exactly 3 s: not yet
    EXPECT_EQ(fired, 0);
    Frames(1, 0.5f);
    EXPECT_EQ(fired, 1);
    Frames(4, 0.5f);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(GameObject::Find("TimerObject"), nullptr);
    EXPECT_TRUE(FunctionTimer::activeTimerList.empty());
}

TEST_F(FunctionTimerTest, PausedGameHoldsTimersAndZeroDelayFiresOnTheFirstFrame) {
    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, 0.f);
    Time::timeScale = 0.f;
    Frames(10);
    EXPECT_EQ(fired, 0);
    Time::timeScale = 1.f;
    Frames(1);
    EXPECT_EQ(fired, 1);
}

TEST_F(FunctionTimerTest, StoppingBySharedNameEndsEveryTimerOfThatName) {
    int stopped = 0, other = 0;
    FunctionTimer::Create([&] { ++stopped; }, 1.f, "Popup");
    FunctionTimer::Create([&] { ++other; }, 1.f, "Speech");
    FunctionTimer::Create([&] { ++stopped; }, 1.f, "Popup");  // right behind the first
    FunctionTimer::StopeTimer("Popup");
    ASSERT_EQ(FunctionTimer::activeTimerList.size(), 1u);
    EXPECT_EQ(FunctionTimer::activeTimerList[0]->timerName, "Speech");
    Frames(90);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(other, 1);
}

TEST_F(FunctionTimerTest, AnticlockwiseRingStartsFullShrinksAndShowsFullWhenItFires) {
    Image* ring = GameObject::Create("Ring")->AddComponent<Image>();
    int fired = 0;
    auto t = FunctionTimer::Create([&] { ++fired; }, ring, 2.f, "Revive", true, false);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);
    Frames(4, 0.25f);  // exactly 2 s: empty, not fired
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.f);
    EXPECT_EQ(fired, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);
    EXPECT_TRUE(t->isDestroySelf);

    Image* filling = GameObject::Create("Fill")->AddComponent<Image>();
    FunctionTimer::Create([] {}, filling, 1.f);
    EXPECT_FLOAT_EQ(filling->fillAmount(), 0.f);
    Frames(1, 0.25f);
    EXPECT_NEAR(filling->fillAmount(), 0.25f, 1e-5f);
}

TEST_F(FunctionTimerTest, RingWithoutImageStillFires) {
    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, nullptr, 0.1f, "NoRing", true, false);
    Frames(2, 0.1f);
    EXPECT_EQ(fired, 1);
}

TEST_F(FunctionTimerTest, AfterASceneChangeTheListStartsEmpty) {
    int oldFired = 0;
    FunctionTimer::Create([&] { ++oldFired; }, 0.5f);
    Engine::Reset();  // the scene's objects, the marker among them, are gone
    FunctionTimer::Create([] {}, 0.5f);
    EXPECT_EQ(FunctionTimer::activeTimerList.size(), 1u);
    Frames(60);
    EXPECT_EQ(oldFired, 0);
}
}  // namespace
