/*
 * Runs coroutines and named delayed calls on a component and checks in which frame each one
 * continues, ends or is dropped. Runner supplies the routines, which report through the shared
 * steps list, its fired count or a flag set when their frame is freed. A test starts them, ticks
 * the engine by hand and compares what was reported. The table tests reset the engine for each
 * row, which discards the fixture's runner, so they create a Runner of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Routine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"

namespace {
// Kept outside Runner so that a routine can still record a step after its component is destroyed.
// It is shared by the whole file, so SetUp has to clear it.
std::vector<std::string> steps;

// Sets a flag when the routine's frame is freed, to show a stopped routine does not leak.
struct FrameGuard {
    // Not owned: the bool must outlive the routine's frame, since the destructor writes through
    // it.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// Component whose routines each show one way to wait, finish or be cut short. They are member
// coroutines, so their frames hold a pointer to the Runner and may use its members only while it
// lives.
class Runner : public Component {
public:
    int fired = 0;
    // Filled in by the test from what StartCoroutine returns, by which time the routine has
    // already begun. StopsItself therefore waits a frame before it reads this.
    Coroutine self;

    // Makes Fire known by its string name, which is how Invoke and CancelInvoke refer to it.
    static void Describe(TypeBuilder<Runner>& t) { t.Method("Fire", &Runner::Fire); }
    void Fire() { ++fired; }

    // Taking make by value keeps the callable in this routine's frame while the child runs. A
    // lambda coroutine reads its captures from the lambda object, so they would dangle if that
    // object went first.
    Routine Wait(std::function<Routine()> make) { co_await make(); }

    // The label is copied into the coroutine frame, so it survives the waits. With frames at 2 the
    // step is logged in the second frame after the start; with 0 it would be logged without any
    // wait.
    Routine Log(std::string label, int frames) {
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        steps.push_back(label);
    }
    Routine Parent() {
        steps.push_back("parent begins");
        co_await Log("child", 2);
        steps.push_back("parent resumes");
        co_await Instant();
        steps.push_back("parent after instant child");
        co_await NextFrame{};
        steps.push_back("parent ends");
    }
    // The co_return is what makes this a coroutine although it never waits.
    Routine Instant() {
        steps.push_back("instant child");
        co_return;
    }
    Routine StopsItself() {
        co_await NextFrame{};
        // Stopping the running routine does not cut it off here: it carries on to its next
        // co_await and is not resumed from there.
        StopCoroutine(self);
        steps.push_back("runs on to its next wait");
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine SwitchesOwnObjectOff(bool* freed) {
        // A local of the coroutine frame, so it is destroyed with the frame even when the routine
        // is dropped in the middle of a wait.
        FrameGuard guard{freed};
        co_await NextFrame{};
        gameObject()->SetActive(false);
        steps.push_back("switched off");
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine DestroysOwnObjectAtOnce(bool* freed) {
        FrameGuard guard{freed};
        co_await NextFrame{};
        // From here on the this pointer dangles. The lines after it use only the file-wide steps
        // and the guard, which lives in the coroutine frame and not in the component.
        DestroyImmediate(gameObject());
        steps.push_back("destroyed");  // no member is touched from here on
        co_await NextFrame{};
        steps.push_back("never");
    }
    // Never finishes by itself, so the flag can turn true only if something outside ends the
    // routine.
    Routine Forever(bool* freed) {
        FrameGuard guard{freed};
        for (;;)
            co_await NextFrame{};
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct RoutineTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // The table tests reset the engine and create new Runners without registering again, so
        // they rely on this registration outlasting Engine::Reset.
        Registry::Get().Add<Runner>("TestRunner");
        steps.clear();
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    // Frames until flag turns true; -1 if not within limit.
    static int FramesUntil(const bool& flag, int limit, float dt) {
        // Counting from 1 makes the result the number of ticks run. The flag is a reference, read
        // again after each tick, so a routine can change it meanwhile.
        for (int i = 1; i <= limit; ++i) {
            Engine::Get().Tick(dt);
            if (flag) return i;
        }
        return -1;
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsAgainstGameAndRealTime) {
    struct Case {
        const char* what;
        float timeScale;
        std::function<Routine(bool&)> make;
        int frames;  // of 1/8 s until the routine is past its wait; -1: still waiting after 40
    };
    // The lambdas in this test capture nothing and take done as a parameter, so their frames do
    // not depend on a lambda object. They do keep a reference to done, which must outlive the
    // wait.
    auto seconds = [](bool& done) -> Routine {
        co_await WaitForSeconds{0.25f};
        done = true;
    };
    auto realtime = [](bool& done) -> Routine {
        co_await WaitForSecondsRealtime{0.25f};
        done = true;
    };
    auto frame = [](bool& done) -> Routine {
        co_await NextFrame{};
        done = true;
    };
    auto fixedStep = [](bool& done) -> Routine {
        co_await NextFixedStep{};
        done = true;
    };
    const std::vector<Case> cases = {
        {"scaled wait", 1.f, seconds, 2},
        {"scaled wait at half speed", 0.5f, seconds, 4},
        {"scaled wait holds at scale 0", 0.f, seconds, -1},
        {"real-time wait", 1.f, realtime, 2},
        {"real-time wait runs at scale 0", 0.f, realtime, 2},
        {"next frame", 1.f, frame, 1},
        {"next frame at scale 0", 0.f, frame, 1},
        {"next fixed step", 1.f, fixedStep, 1},
        {"no fixed step at scale 0", 0.f, fixedStep, -1},
    };
    for (const Case& c : cases) {
        // Ends a routine still waiting from the row before, which holds a reference to that row's
        // done, a variable that no longer exists.
        Engine::Reset();
        Time::timeScale = c.timeScale;
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        bool done = false;
        r->StartCoroutine(c.make(done));
        EXPECT_FALSE(done) << c.what;
        // An eighth of a second is exact in binary, so the waits end on a whole frame: two frames
        // give 0.25 s, and at half speed four frames of 0.0625 s do.
        EXPECT_EQ(FramesUntil(done, 40, 0.125f), c.frames) << c.what;
    }
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileCheckOncePerFrame) {
    int counter = 0;
    bool until = false, whileDone = false;
    // The lambda is a temporary that is gone after this statement, while the routine goes on. The
    // counter and the flag are therefore passed as parameters, which the frame keeps, and not
    // captured.
    runner->StartCoroutine([](int& n, bool& done) -> Routine {
        co_await WaitUntil{[&n] { return n >= 3; }};
        done = true;
    }(counter, until));
    runner->StartCoroutine([](int& n, bool& done) -> Routine {
        co_await WaitWhile{[&n] { return n < 5; }};
        done = true;
    }(counter, whileDone));
    for (int frame = 1; frame <= 6; ++frame) {
        // Set before the tick, so the condition sees the new value in the same frame: the first
        // routine passes in frame 3, the second in frame 5.
        counter = frame;
        Frames(1);
        EXPECT_EQ(until, frame >= 3) << frame;
        EXPECT_EQ(whileDone, frame >= 5) << frame;
    }
}

TEST_F(RoutineTest, AwaitedRoutineRunsAtOnceAndItsCallerResumesWhenItEnds) {
    runner->StartCoroutine(runner->Parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"parent begins"}));
    Frames(1);
    EXPECT_EQ(steps.size(), 1u);
    Frames(1);
    // The caller continues in the frame its child ended, and straight through a child that
    // never waits.
    EXPECT_EQ(steps, (std::vector<std::string>{"parent begins", "child", "parent resumes",
                                               "instant child", "parent after instant child"}));
    Frames(1);
    EXPECT_EQ(steps.back(), "parent ends");
}

TEST_F(RoutineTest, StopCoroutineEndsTheRoutineAndWhatItAwaits) {
    bool childDone = false, parentDone = false;
    Coroutine c = runner->StartCoroutine([](Runner* r, bool& child, bool& parent) -> Routine {
        // Three routines are nested here: the outer one, Wait and the lambda. Only the outer
        // handle is stopped, one frame before the innermost would have finished, so both flags
        // staying false shows that the whole chain ended.
        co_await r->Wait([&child]() -> Routine {
            co_await NextFrame{};
            co_await NextFrame{};
            child = true;
        });
        parent = true;
    }(runner, childDone, parentDone));
    ASSERT_TRUE(c);
    Frames(1);
    runner->StopCoroutine(c);
    runner->StopCoroutine(c);  // twice is harmless
    Frames(5);
    EXPECT_FALSE(childDone);
    EXPECT_FALSE(parentDone);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrSwitchOffOrDestroyItsObject) {
    runner->self = runner->StartCoroutine(runner->StopsItself());
    // The first frame stops the routine and logs the step; the other two would bring out "never"
    // if it were still resumed.
    Frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"runs on to its next wait"}));

    steps.clear();
    bool offFreed = false;
    runner->StartCoroutine(runner->SwitchesOwnObjectOff(&offFreed));
    Frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"switched off"}));
    runner->gameObject()->SetActive(true);  // coming back does not revive the routine
    Frames(3);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_TRUE(offFreed);

    steps.clear();
    bool destroyFreed = false;
    runner->StartCoroutine(runner->DestroysOwnObjectAtOnce(&destroyFreed));
    Frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"destroyed"}));
    EXPECT_TRUE(destroyFreed);
    EXPECT_EQ(FindObjectOfType<Runner>(), nullptr);
}

TEST_F(RoutineTest, RoutinesDieWithTheirOwner) {
    struct Case {
        const char* what;
        std::function<void(Runner&)> end;
    };
    const std::vector<Case> cases = {
        {"object destroyed", [](Runner& r) { Destroy(r.gameObject()); }},
        {"component destroyed", [](Runner& r) { Destroy(&r); }},
        {"parent switched off",
         [](Runner& r) { r.transform()->parent()->gameObject()->SetActive(false); }},
        {"StopAllCoroutines", [](Runner& r) { r.StopAllCoroutines(); }},
        {"engine reset", [](Runner&) { Engine::Reset(); }},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        GameObject* parent = GameObject::Create("parent");
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        // The parent gives the "parent switched off" row something to switch off above the Runner,
        // whose own object is left as it is.
        r->transform()->SetParent(parent->transform());
        bool freed = false;
        r->StartCoroutine(r->Forever(&freed));
        Frames(2);
        c.end(*r);
        // Destroy waits for the end of a frame, so the result is read only after more frames have
        // run.
        Frames(2);
        EXPECT_TRUE(freed) << c.what;
    }
}

TEST_F(RoutineTest, NoRoutineStartsOnAnInactiveObjectAndAFaultEndsOnlyItsRoutine) {
    runner->gameObject()->SetActive(false);
    EXPECT_FALSE(runner->StartCoroutine(runner->Log("x", 1)));
    EXPECT_TRUE(Logged("inactive"));
    runner->gameObject()->SetActive(true);

    runner->StartCoroutine(runner->Throws());
    // Started after the routine that throws and still waiting when it does: the fault comes in
    // frame 1, this one logs in frame 2.
    runner->StartCoroutine(runner->Log("other", 2));
    Frames(3);
    EXPECT_TRUE(Logged("boom"));
    EXPECT_EQ(steps, (std::vector<std::string>{"other"}));
}

TEST_F(RoutineTest, InvokesByRegisteredNameInGameTime) {
    struct Case {
        const char* what;
        float timeScale;
        std::function<void(Runner&)> schedule;
        // Eight frames add up to exactly 1 s, so the repeating row fires at 0.25, 0.5, 0.75 and 1
        // s, which makes 4.
        int firedAfterOneSecond;  // eight frames of 1/8 s
    };
    const std::vector<Case> cases = {
        {"once", 1.f, [](Runner& r) { r.Invoke("Fire", 0.25f); }, 1},
        {"once, no delay", 1.f, [](Runner& r) { r.Invoke("Fire", 0.f); }, 1},
        {"repeating", 1.f, [](Runner& r) { r.InvokeRepeating("Fire", 0.25f, 0.25f); }, 4},
        {"held at scale 0", 0.f, [](Runner& r) { r.InvokeRepeating("Fire", 0.25f, 0.25f); }, 0},
        {"cancelled by name", 1.f,
         [](Runner& r) {
             r.InvokeRepeating("Fire", 0.25f, 0.25f);
             r.CancelInvoke("Fire");
         },
         0},
        {"cancelling another name keeps it", 1.f,
         [](Runner& r) {
             r.Invoke("Fire", 0.25f);
             r.CancelInvoke("Other");
         },
         1},
        {"cancel all", 1.f,
         [](Runner& r) {
             r.Invoke("Fire", 0.25f);
             r.CancelInvoke();
         },
         0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Time::timeScale = c.timeScale;
        Runner* r = GameObject::Create("r")->AddComponent<Runner>();
        c.schedule(*r);
        Frames(8, 0.125f);
        EXPECT_EQ(r->fired, c.firedAfterOneSecond) << c.what;
    }
}

TEST_F(RoutineTest, InvokeStateAndFaults) {
    runner->InvokeRepeating("Fire", 1.f, 1.f);
    EXPECT_TRUE(runner->IsInvoking("Fire"));
    EXPECT_FALSE(runner->IsInvoking("Other"));
    runner->CancelInvoke("Fire");
    EXPECT_FALSE(runner->IsInvoking("Fire"));

    // An unknown name is reported in the log and leaves nothing pending, even with no delay.
    runner->Invoke("NoSuchMethod", 0.f);
    EXPECT_TRUE(Logged("NoSuchMethod"));
    EXPECT_FALSE(runner->IsInvoking("NoSuchMethod"));
}
}  // namespace
