/*
 * Feeds the engine frames of chosen length through Tick and checks which callbacks run, in what
 * order, how often, and what the clock then reads. Components and systems append phase names to
 * one global list, order, which tests compare with the expected sequence. Recording by Stepper and
 * RecordingSystem is off until a test turns it on, so the fixture's own stepper leaves no entries
 * by default. Systems are handed to the engine by address and live on the test's stack, so they
 * are removed before the test returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {
// Being global, this outlives a test; SetUp clears it so that entries of an earlier test cannot
// leak into a comparison.
std::vector<std::string> order;

class Stepper : public Component {
public:
    int fixedSteps = 0;
    // Time::deltaTime as seen from inside FixedUpdate, where it must read the fixed step and not
    // the length of the frame.
    std::vector<float> fixedDeltas;
    bool record = false;

    // InvokeRepeating finds its target by string, so the method has to be described under the same
    // name the test passes.
    static void Describe(TypeBuilder<Stepper>& t) { t.Method("Invoked", &Stepper::Invoked); }

    void Start() override { Log("Start"); }
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDeltas.push_back(Time::deltaTime);
        Log("FixedUpdate");
    }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void Invoked() { Log("invoke"); }
    // The wait comes before the log, so an entry marks a resume by the engine and not the start of
    // the coroutine.
    Routine EachFrame() {
        for (;;) {
            co_await NextFrame{};
            Log("routine");
        }
    }
    Routine EachFixedStep() {
        for (;;) {
            co_await NextFixedStep{};
            Log("fixed routine");
        }
    }

private:
    void Log(const char* what) {
        if (record) order.push_back(what);
    }
};

class RecordingSystem : public EngineSystem {
public:
    bool record = false;
    void BeginFrame() override { Log("BeginFrame"); }
    void FixedStep() override { Log("FixedStep"); }
    void LatchInput() override { Log("LatchInput"); }
    void AfterRoutines() override { Log("AfterRoutines"); }
    void LateFrame() override { Log("LateFrame"); }
    void Render() override { Log("Render"); }

private:
    void Log(const char* what) {
        if (record) order.push_back(what);
    }
};

struct FrameLoopTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // Registration precedes the first AddComponent<Stepper>() below, so the described method
        // is known by the time a stepper exists.
        Registry::Get().Add<Stepper>("TestStepper");
        order.clear();
        stepper = GameObject::Create("stepper")->AddComponent<Stepper>();
    }
    Stepper* stepper = nullptr;
};

// Counts the steps summed over all frames of a row. A 1 s frame would hold 50 steps of 0.02 s but
// yields 8; a following 0.02 s frame adds one, giving 9, where a kept backlog would have given 16.
// At half speed a 0.04 s frame is worth 0.02 s of game time, hence one step each.
TEST_F(FrameLoopTest, FixedStepsFollowGameTimeAndCatchUpAtMostEightTimes) {
    struct Case {
        const char* what;
        std::vector<float> frames;  // dt of each Tick
        float timeScale;
        int expectedSteps;
    };
    const std::vector<Case> cases = {
        {"one step per 0.02 s", {0.02f, 0.02f, 0.02f}, 1.f, 3},
        {"short frames accumulate", {0.01f, 0.01f, 0.01f, 0.01f}, 1.f, 2},
        {"a long frame catches up at most 8 steps", {1.f}, 1.f, 8},
        {"the excess of a long frame is dropped", {1.f, 0.02f}, 1.f, 9},
        {"half speed halves the steps", {0.04f, 0.04f}, 0.5f, 2},
        {"no steps at time scale 0", {0.5f, 0.5f}, 0.f, 0},
    };
    for (const Case& c : cases) {
        // The expected counts assume that no fixed time is left from the row before. The fixture's
        // stepper belongs to the time before the reset, so the row makes its own.
        Engine::Reset();
        Time::timeScale = c.timeScale;
        Stepper* s = GameObject::Create("s")->AddComponent<Stepper>();
        for (float dt : c.frames)
            Engine::Get().Tick(dt);
        EXPECT_EQ(s->fixedSteps, c.expectedSteps) << c.what;
        // The step length stays 0.02 s at half speed too: time scale changes how many steps run,
        // not how long one is.
        for (float d : s->fixedDeltas)
            EXPECT_FLOAT_EQ(d, 0.02f) << c.what;
    }
}

// The spawner creates the component in the first of two steps. It sits out the rest of that step,
// then gets Start and FixedUpdate in the second, so the list holds a single FixedUpdate.
TEST_F(FrameLoopTest, ComponentMadeDuringAFixedStepStartsBeforeItsFirstFixedUpdate) {
    Stepper* late = nullptr;
    class Spawner : public Component {
    public:
        // Points at the test's local variable and must be set before the first fixed step, which
        // dereferences it.
        Stepper** made = nullptr;
        void FixedUpdate() override {
            // The second step finds the pointer filled and leaves it, so just one component is
            // made.
            if (*made) return;
            *made = GameObject::Create("late")->AddComponent<Stepper>();
            (*made)->record = true;
        }
    };
    GameObject::Create("spawner")->AddComponent<Spawner>()->made = &late;
    Engine::Get().Tick(0.04f);  // two fixed steps
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(FrameLoopTest, AFaultInOneUpdateSkipsOnlyThatCall) {
    class Faulty : public Component {
    public:
        bool destroyFirst = false;
        void Update() override {
            // The component is freed here, so what follows must not touch members; the throw uses
            // none.
            if (destroyFirst) DestroyImmediate(gameObject());
            throw std::runtime_error("broken");
        }
    };
    class Counter : public Component {
    public:
        int updates = 0;
        void Update() override { ++updates; }
    };
    // Counters stand before, between and after the two throwing objects, so an update pass that
    // stopped at an exception would leave a later counter short of 2.
    Counter* before = GameObject::Create("before")->AddComponent<Counter>();
    GameObject::Create("faulty")->AddComponent<Faulty>();
    Counter* between = GameObject::Create("between")->AddComponent<Counter>();
    GameObject::Create("gone")->AddComponent<Faulty>()->destroyFirst = true;
    Counter* after = GameObject::Create("after")->AddComponent<Counter>();
    Frames(2);
    EXPECT_EQ(before->updates, 2);
    EXPECT_EQ(between->updates, 2);
    EXPECT_EQ(after->updates, 2);
    EXPECT_TRUE(Logged("on 'faulty' failed: broken"));
    // With the object gone there is no name to report, so the message falls back to a general
    // wording.
    EXPECT_TRUE(Logged("Update of a component failed: broken"));  // it had destroyed itself
}

TEST_F(FrameLoopTest, ClockAdvancesScaledAndUnscaled) {
    Time::timeScale = 0.5f;
    // Four frames of 0.25 s make 1 s unscaled and 0.5 s at half speed. The delta values are those
    // of the last frame: 0.25 unscaled, 0.125 scaled.
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(Time::time, 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledTime, 1.f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, 1.f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.125f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.25f);
    EXPECT_EQ(Time::frameCount, 4);
    Engine::Get().Tick(-1.f);  // a clock going backwards counts as no time
    EXPECT_FLOAT_EQ(Time::unscaledTime, 1.f);
}

// A frame of 0.02 s is exactly one fixed step, so each phase shows up once and the whole frame can
// be compared as one list.
TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInOrder) {
    RecordingSystem system;
    Engine::Get().AddSystem(&system);
    stepper->StartCoroutine(stepper->EachFrame());
    stepper->StartCoroutine(stepper->EachFixedStep());
    // No initial delay and a period as long as the frame: one call falls into this tick.
    stepper->InvokeRepeating("Invoked", 0.f, 0.02f);
    stepper->record = system.record = true;
    Engine::Get().Tick(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"BeginFrame", "Start", "FixedUpdate", "FixedStep",
                                               "fixed routine", "LatchInput", "Update", "invoke",
                                               "routine", "AfterRoutines", "LateUpdate",
                                               "LateFrame", "Render"}));
    Engine::Get().RemoveSystem(&system);
}
}  // namespace

TEST_F(FrameLoopTest, ABackgroundedAppIsFrozenButItsSystemsAndWallClockRun) {
    // A system that brings the app back mid-frame, as an ad's close does.
    class Waker : public EngineSystem {
    public:
        // With -1 the system never wakes the app, because frames is raised before the comparison
        // and so starts at 1.
        int wakeOnFrame = -1;
        int frames = 0;
        void BeginFrame() override {
            order.push_back("BeginFrame");
            if (++frames == wakeOnFrame) Engine::Get().SetApplicationPause(false);
        }
        void Render() override { order.push_back("Render"); }
    };
    Waker waker;
    Waker* w = &waker;
    Engine::Get().AddSystem(w);
    stepper->record = true;
    stepper->StartCoroutine(stepper->EachFrame());
    // An ordinary frame first: it starts the stepper and runs its one fixed step, which the count
    // further down relies on.
    Engine::Get().Tick(0.02f);
    order.clear();

    Engine::Get().SetApplicationPause(true);
    // Sampled after the pause and before the next tick, so the comparisons measure the paused
    // frame alone.
    const float time = Time::time, real = Time::realtimeSinceStartup;
    Engine::Get().Tick(0.5f);
    // The stepper still records and has a routine waiting, so the absence of their entries shows
    // that game code stood still.
    EXPECT_EQ(order, (std::vector<std::string>{"BeginFrame", "Render"}));
    EXPECT_FLOAT_EQ(Time::time, time);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup, real + 0.5f);

    // The frame that wakes it runs whole, without the time spent away.
    order.clear();
    // The counter rises at the start of BeginFrame, so the next frame will see exactly this value.
    w->wakeOnFrame = w->frames + 1;
    Engine::Get().Tick(0.5f);
    EXPECT_FLOAT_EQ(Time::time, time);
    // Still the one step from before the pause. Had the 0.5 s counted as game time, catching up
    // would have added 8 more.
    EXPECT_EQ(stepper->fixedSteps, 1);
    EXPECT_NE(std::find(order.begin(), order.end(), "Update"), order.end());
    EXPECT_NE(std::find(order.begin(), order.end(), "routine"), order.end());
    Engine::Get().RemoveSystem(w);
}
