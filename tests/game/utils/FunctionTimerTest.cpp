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
// A finished timer's object is switched off and serves the next timer; a ring's image is let go.
TEST_F(FunctionTimerTest, AFinishedTimersObjectServesTheNextTimer) {
    Image* ring = GameObject::Create("Ring")->AddComponent<Image>();
    FunctionTimer::Create([] {}, ring, 0.2f, "Revive", true, false);
    ASSERT_NE(GameObject::Find("TimerObject"), nullptr);
    const ObjectId first = GameObject::Find("TimerObject")->id();
    Frames(2, 0.25f);
    EXPECT_EQ(GameObject::Find("TimerObject"), nullptr);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 1.f);

    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, 1.f, "Jump");
    ASSERT_NE(GameObject::Find("TimerObject"), nullptr);
    EXPECT_EQ(GameObject::Find("TimerObject")->id(), first);
    ring->SetFillAmount(0.3f);
    Frames(4, 0.25f);  // exactly 1 s: not yet
    EXPECT_EQ(fired, 0);
    Frames(3, 0.25f);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.3f);
    EXPECT_TRUE(FunctionTimer::activeTimerList.empty());
}

// Whoever still holds a finished timer keeps seeing that timer, not a later one in its place.
TEST_F(FunctionTimerTest, AFinishedTimerStillHeldIsNotReused) {
    auto held = FunctionTimer::Create([] {}, 0.1f, "Old");
    Frames(1, 0.25f);
    ASSERT_TRUE(held->isDestroySelf);
    int fired = 0;
    FunctionTimer::Create([&] { ++fired; }, 0.1f, "New");
    Frames(1);  // the old object's destroy waits for the end of a frame
    EXPECT_TRUE(held->isDestroySelf);
    EXPECT_EQ(held->timerName, "Old");
    EXPECT_FALSE(held->obj);
    Frames(1, 0.25f);
    EXPECT_EQ(fired, 1);
}

// A running timer dies with its scene; a finished one outlives it and serves the next scene.
TEST_F(FunctionTimerTest, AFinishedTimerOutlivesASceneLoadAndARunningOneDoesNot) {
    int oldFired = 0, newFired = 0;
    const ObjectId running = FunctionTimer::Create([&] { ++oldFired; }, 5.f)->obj.id();
    const ObjectId spare = FunctionTimer::Create([] {}, 0.1f)->obj.id();
    Frames(1, 0.25f);
    Engine& engine = Engine::Get();
    engine.UnloadSceneObjects(*engine.activeScene());
    Scene* next = engine.CreateScene("Next", 1);
    next->isLoaded = true;
    engine.SetActiveScene(next);
    EXPECT_EQ(Object::Resolve(running), nullptr);

    FunctionTimer::Create([&] { ++newFired; }, 0.1f);
    EXPECT_EQ(FunctionTimer::activeTimerList.size(), 1u);
    GameObject* reused = FunctionTimer::activeTimerList[0]->obj.get();
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(reused->id(), spare);
    EXPECT_EQ(reused->scene(), next);
    Frames(30, 0.25f);
    EXPECT_EQ(oldFired, 0);
    EXPECT_EQ(newFired, 1);
}
// A callback that stops its own timer and starts the next one: the next one gets an object of
// its own and runs its whole delay.
TEST_F(FunctionTimerTest, ATimerStoppedAndFollowedFromItsOwnCallbackLetsTheNextOneRun) {
    int second = 0;
    FunctionTimer::Create(
        [&] {
            FunctionTimer::StopeTimer("First");
            FunctionTimer::Create([&] { ++second; }, 0.5f, "Second");
        },
        0.1f, "First");
    Frames(1, 0.25f);
    ASSERT_EQ(FunctionTimer::activeTimerList.size(), 1u);
    EXPECT_EQ(FunctionTimer::activeTimerList[0]->timerName, "Second");
    Frames(2, 0.25f);  // exactly 0.5 s: not yet
    EXPECT_EQ(second, 0);
    Frames(1, 0.25f);
    EXPECT_EQ(second, 1);
}
}  // namespace
