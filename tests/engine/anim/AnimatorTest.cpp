/*
 * Loads animator controllers from JSON, sets parameters, ticks the engine in fixed steps and
 * checks which state the Animator is in and how far it has played. The tests cover parameter
 * access by name and by hash, triggers, combined conditions, transitions from any state, exit
 * times, speed, disabling, and controller data with mistakes in it. Parameter changes take effect
 * on states only at a tick, so the order of setting, ticking and reading matters. Warnings are
 * read back from the lines Debug records, which the fixture clears before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/ValueCodec.h"
#include "support/EngineFixture.h"

namespace {
// The step divides the clip lengths evenly: the 0.4-second Eat takes 8 ticks and the 0.5-second
// Walk takes 10.
constexpr float kFrameAnimator = 0.05f;

// An insect's controller: triggers cut in from any state, a bool and a float steer walking.
const char* kInsect = R"({
  "parameters": [
    {"name": "Walk", "type": "Trigger"}, {"name": "Eat", "type": "Trigger"},
    {"name": "Run", "type": "Trigger"},
    {"name": "Idle", "type": "Bool", "defaultBool": true},
    {"name": "Value", "type": "Float", "defaultFloat": 0.25},
    {"name": "ActionIndex", "type": "Int", "defaultInt": 3}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle"}, {"name": "Walk", "length": 0.5}, {"name": "Run"},
    {"name": "Eat", "loop": false, "length": 0.4}, {"name": "Dance", "motion": "Spin"}
  ],
  "transitions": [
    {"from": "Any", "to": "Eat", "conditions": [{"mode": "If", "parameter": "Eat"}]},
    {"from": "Any", "to": "Walk", "canTransitionToSelf": false,
     "conditions": [{"mode": "If", "parameter": "Walk"}]},
    {"from": "Walk", "to": "Run", "conditions": [{"mode": "If", "parameter": "Run"}]},
    {"from": "Eat", "to": "Walk", "hasExitTime": true, "exitTime": 1},
    {"from": "Walk", "to": "Idle", "conditions": [{"mode": "If", "parameter": "Idle"}]},
    {"from": "Idle", "to": "Walk", "conditions": [
      {"mode": "IfNot", "parameter": "Idle"}, {"mode": "Greater", "parameter": "Value", "threshold": 0.5}]},
    {"from": "Idle", "to": "Dance", "conditions": [
      {"mode": "Equals", "parameter": "ActionIndex", "threshold": 2}]}
  ]
})";

// Registers the animation types after the engine fixture is up, since Make creates an Animator and
// fills its fields through the registered type.
struct AnimatorTest : public EngineFixture {
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterAnimTypes(Registry::Get());
        Debug::ClearRecorded();
    }
    void TearDown() override { EngineFixture::TearDown(); }

    // Reads the controller the way a model's content file gives it.
    Animator* Make(const char* controllerJson, std::vector<std::string>* errors = nullptr) {
        std::vector<std::string> local;
        std::vector<PendingRef> refs;
        auto* a = GameObject::Create("Insect")->AddComponent<Animator>();
        // Errors go to the caller's list when one is given; that caller expects a failed load and
        // checks it itself. Otherwise a failed load fails the test with the first error.
        ValueCodec::Context ctx{"insect.json", errors ? errors : &local, &refs, nullptr};
        Json fields = {{"controller", Json::parse(controllerJson)}};
        bool ok = ValueCodec::ReadFields(a->type(), static_cast<Component*>(a), fields, ctx, "");
        if (!errors) {
            EXPECT_TRUE(ok) << (local.empty() ? "" : local.front());
        }
        return a;
    }
    static void Run(float seconds) {
        // The small allowance absorbs float error in the sum. Without it, a t that ends a hair
        // below the target would cost one tick too many; Run(0.2f) is meant to be 4 ticks.
        for (float t = 0.f; t < seconds - 1e-4f; t += kFrameAnimator)
            Engine::Get().Tick(kFrameAnimator);
    }
    static int Warnings(const std::string& part) {
        // Counts recorded lines that contain the text, so a test can tell one warning from a
        // repeated one.
        int n = 0;
        for (const std::string& line : Debug::Recorded()) {
            if (line.find(part) != std::string::npos) ++n;
        }
        return n;
    }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatWasSet) {
    Animator* a = Make(kInsect);
    EXPECT_TRUE(a->GetBool("Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("Value"), 0.25f);
    EXPECT_EQ(a->GetInteger("ActionIndex"), 3);
    EXPECT_FALSE(a->GetBool("Walk"));

    a->SetBool("Idle", false);
    a->SetFloat("Value", -1.5f);
    a->SetInteger("ActionIndex", 7);
    a->SetTrigger("Run");
    EXPECT_FALSE(a->GetBool("Idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("Value"), -1.5f);
    EXPECT_EQ(a->GetInteger("ActionIndex"), 7);
    EXPECT_TRUE(a->GetBool("Run"));
    a->ResetTrigger("Run");
    EXPECT_FALSE(a->GetBool("Run"));
    // The game fires "Idle" on models whose "Idle" is a bool.
    a->SetTrigger("Idle");
    EXPECT_TRUE(a->GetBool("Idle"));
    // Firing a trigger on a bool sets it to true and counts as proper use, so nothing may be
    // logged.
    EXPECT_TRUE(Debug::Recorded().empty());
}

TEST_F(AnimatorTest, UnknownNamesAndWrongKindsChangeNothingAndWarnOncePerName) {
    struct Case {
        const char* label;
        void (*misuse)(Animator&);
        const char* warning;
    };
    const Case cases[] = {
        {"unknown trigger", [](Animator& a) { a.SetTrigger("Fly"); },
         "parameter 'Fly' does not exist"},
        {"unknown id", [](Animator& a) { a.SetBool(12345, true); },
         "parameter with id 12345 does not exist"},
        {"float on a trigger", [](Animator& a) { a.SetFloat("Walk", 1.f); },
         "'Walk' is of kind Trigger, not Float"},
        {"int on a float", [](Animator& a) { a.SetInteger("Value", 4); },
         "'Value' is of kind Float, not Int"},
        {"bool on an int", [](Animator& a) { a.SetBool("ActionIndex", true); },
         "'ActionIndex' is of kind Int, not Bool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh engine and an empty log for each case, so the count below belongs to this case's
        // two calls alone.
        Engine::Reset();
        Debug::ClearRecorded();
        Animator* a = Make(kInsect);
        c.misuse(*a);
        // The same misuse again: the second call must add no second warning.
        c.misuse(*a);
        EXPECT_EQ(Warnings(c.warning), 1);
        EXPECT_FALSE(a->GetBool("Walk"));
        EXPECT_FLOAT_EQ(a->GetFloat("Value"), 0.25f);
        EXPECT_EQ(a->GetInteger("ActionIndex"), 3);
        EXPECT_FALSE(a->HasParameter("Fly"));
    }

    Engine::Reset();
    Animator* a = Make(kInsect);
    // Reading a missing parameter, or one of another kind, gives 0 or false.
    EXPECT_EQ(a->GetFloat("Missing"), 0.f);
    EXPECT_EQ(a->GetInteger("Idle"), 0);  // a bool read as an int
    EXPECT_FALSE(a->GetBool("Value"));
}

TEST_F(AnimatorTest, HashedIdsAddressTheSameParametersAsNames) {
    // FNV-1a: stable across runs and builds, so game code may keep ids in constants.
    static_assert(Animator::StringToHash("a") == static_cast<int>(0xe40c292cu));
    EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("Walks"));

    Animator* a = Make(kInsect);
    const int value = Animator::StringToHash("Value"), walk = Animator::StringToHash("Walk");
    a->SetFloat(value, 0.75f);
    EXPECT_FLOAT_EQ(a->GetFloat("Value"), 0.75f);
    a->SetInteger("ActionIndex", 9);
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("ActionIndex")), 9);
    a->SetTrigger(walk);
    // One tick only. Idle is still true, so from Walk the next tick could already lead back to
    // Idle.
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Walk");
}

TEST_F(AnimatorTest, TriggerChangesStateOnceAndIsConsumedByThatTransition) {
    Animator* a = Make(kInsect);
    std::vector<std::pair<std::string, std::string>> changes;
    a->onStateChanged +=
        [&](const std::string& from, const std::string& to) { changes.emplace_back(from, to); };
    a->SetBool("Idle", false);  // so Walk does not fall straight back to Idle
    EXPECT_EQ(a->currentState(), "Idle");

    a->SetTrigger("Walk");
    Run(0.5f);
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_FALSE(a->GetBool("Walk"));
    EXPECT_EQ(changes, (decltype(changes){{"Idle", "Walk"}}));

    // A trigger that no transition of the current state tests waits, set, for one that does.
    a->SetTrigger("Eat");
    // Both triggers are set before the tick. Eat can be taken from any state, while Run is tested
    // only by a transition out of Walk, so Eat wins and Run stays set.
    a->SetTrigger("Run");
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Eat");
    EXPECT_TRUE(a->GetBool("Run"));
    Run(0.5f);  // Eat ends and hands back to Walk, which takes the waiting Run
    EXPECT_EQ(a->currentState(), "Run");
    EXPECT_FALSE(a->GetBool("Run"));
    // Idle to Walk, Walk to Eat, Eat to Walk and Walk to Run. Eat uses 8 of the 10 ticks, and the
    // waiting Run is taken after that.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(AnimatorTest, BoolFloatAndIntConditionsAllHaveToHold) {
    Animator* a = Make(kInsect);
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Idle");  // Idle is still true, Value too small

    // One of the two conditions now holds, but Value is still at its default of 0.25, not above
    // 0.5.
    a->SetBool("Idle", false);
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetFloat("Value", 0.5f);  // "Greater" is strict
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetFloat("Value", 0.6f);
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Walk");

    a->SetBool("Idle", true);
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Idle");
    // The default is 3, so the Equals test against 2 could not hold before this.
    a->SetInteger("ActionIndex", 2);
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Dance");
    // Dance names a motion of its own, so the motion differs from the state's name.
    EXPECT_EQ(a->currentMotion(), "Spin");
}

TEST_F(AnimatorTest, AnyStateTransitionCutsInFromEveryState) {
    for (const char* start : {"Idle", "Walk", "Run", "Dance", "Eat"}) {
        SCOPED_TRACE(start);
        Engine::Reset();
        Animator* a = Make(kInsect);
        a->controller.defaultState = start;
        // The default state was changed after loading, so the animator has to be restarted to
        // begin in it.
        a->Rebind();
        a->SetBool("Idle", false);
        // Half of the 0.4-second Eat, so the case that starts in Eat is still in it at 0.5. A time
        // of 0 after the trigger then proves a restart.
        Run(0.2f);
        a->SetTrigger("Eat");
        Engine::Get().Tick(kFrameAnimator);
        EXPECT_EQ(a->currentState(), "Eat");
        EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);  // entered afresh, Eat included
    }
    // An "Any" transition that may not restart its own state leaves the state playing.
    Engine::Reset();
    Animator* a = Make(kInsect);
    a->SetBool("Idle", false);
    a->SetTrigger("Walk");
    Engine::Get().Tick(kFrameAnimator);
    Run(0.1f);
    // About 0.2 here, 0.1 seconds into the 0.5-second Walk. A restart would bring it back to 0, so
    // a larger value afterwards shows that Walk played on.
    float before = a->normalizedTime();
    a->SetTrigger("Walk");
    Engine::Get().Tick(kFrameAnimator);
    EXPECT_EQ(a->currentState(), "Walk");
    EXPECT_GT(a->normalizedTime(), before);
}

TEST_F(AnimatorTest, ExitTimeWaitsForThePointInTheStatesCycle) {
    Animator* a = Make(kInsect);
    a->SetBool("Idle", false);
    a->SetTrigger("Eat");
    Engine::Get().Tick(kFrameAnimator);
    ASSERT_EQ(a->currentState(), "Eat");
    Run(0.35f);  // 0.4-second clip, exit at its end
    EXPECT_EQ(a->currentState(), "Eat");
    // 0.35 / 0.4 = 0.875, one tick short of the exit time of 1.
    EXPECT_NEAR(a->normalizedTime(), 0.875f, 1e-4f);
    Run(0.05f);
    EXPECT_EQ(a->currentState(), "Walk");

    // A looping state offers an exit time below 1 once per cycle: conditions that come true
    // after the point wait for the next cycle.
    Engine::Reset();
    a = Make(R"({
      "parameters": [{"name": "Done", "type": "Bool"}],
      "states": [{"name": "Blink", "length": 1}, {"name": "Look"}],
      "transitions": [{"from": "Blink", "to": "Look", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"mode": "If", "parameter": "Done"}]}]
    })");
    // Passes the exit point at 0.5 while Done is still false, so that chance is lost.
    Run(0.7f);
    a->SetBool("Done", true);
    Run(0.75f);  // normalized 1.45
    EXPECT_EQ(a->currentState(), "Blink");
    Run(0.1f);  // crosses 1.5
    EXPECT_EQ(a->currentState(), "Look");
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroFreezesIt) {
    struct Case {
        float speed;
        float expected;  // normalized time of the 0.5-second Walk after 0.2 seconds
    };
    for (Case c : {Case{1.f, 0.4f}, Case{0.5f, 0.2f}, Case{0.f, 0.f}}) {
        SCOPED_TRACE(c.speed);
        Engine::Reset();
        Animator* a = Make(kInsect);
        a->SetBool("Idle", false);
        a->SetTrigger("Walk");
        Engine::Get().Tick(kFrameAnimator);
        // Set only once Walk has been entered, so the tick that takes the trigger runs at normal
        // speed. From there 0.2 seconds at speed 0.5 is 0.1 seconds of play, and 0.1 / 0.5 = 0.2.
        a->speed = c.speed;
        Run(0.2f);
        EXPECT_NEAR(a->normalizedTime(), c.expected, 1e-4f);
    }
    // Frozen, an exit time is never reached.
    Engine::Reset();
    Animator* a = Make(kInsect);
    a->SetTrigger("Eat");
    Engine::Get().Tick(kFrameAnimator);
    a->speed = 0.f;
    // Five times the length of Eat, which at normal speed would long have handed over to Walk.
    Run(2.f);
    EXPECT_EQ(a->currentState(), "Eat");
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsStillAndStartsOverWhenEnabledAgain) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        Engine::Reset();
        Animator* a = Make(kInsect);
        a->keepStateOnDisable = keep;
        a->SetBool("Idle", false);
        a->SetTrigger("Walk");
        Engine::Get().Tick(kFrameAnimator);
        ASSERT_EQ(a->currentState(), "Walk");

        a->SetEnabled(false);
        float frozen = a->normalizedTime();
        // Set while disabled, the trigger is stored but not acted on, so Walk must still be the
        // state after half a second.
        a->SetTrigger("Eat");
        Run(0.5f);
        EXPECT_EQ(a->currentState(), "Walk");
        EXPECT_FLOAT_EQ(a->normalizedTime(), frozen);
        EXPECT_TRUE(a->GetBool("Eat"));

        // The game's way back: the model object is switched off and on again.
        a->gameObject()->SetActive(false);
        a->SetEnabled(true);
        a->gameObject()->SetActive(true);
        // No tick runs after the switch, so this is the effect of enabling alone. Without
        // keepStateOnDisable the state and the parameters go back to their defaults: Eat is
        // cleared and Idle is true again. With it, Walk, the waiting Eat and the false Idle
        // survive.
        EXPECT_EQ(a->currentState(), keep ? "Walk" : "Idle");
        EXPECT_EQ(a->GetBool("Eat"), keep);
        EXPECT_EQ(a->GetBool("Idle"), !keep);
    }
}

TEST_F(AnimatorTest, FaultyControllerDataIsReportedAndLeftOut) {
    Animator* a = Make(R"({
      "parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Go", "type": "Float"},
                     {"name": "Level", "type": "Float"}],
      "defaultState": "Sleep",
      "states": [{"name": "A", "length": 0}, {"name": "A"}, {"name": "Any"}, {"name": "B"}],
      "transitions": [
        {"from": "A", "to": "Nowhere", "conditions": [{"mode": "If", "parameter": "Go"}]},
        {"from": "A", "to": "B"},
        {"from": "A", "to": "B", "conditions": [{"mode": "If", "parameter": "Level"}]},
        {"from": "A", "to": "B", "conditions": [{"mode": "If", "parameter": "Missing"}]}
      ]
    })");
    EXPECT_EQ(a->currentState(), "A");  // missing default: the first state
    for (const char* part :
         {"declared twice", "has length 0", "reserved or repeated", "names a missing state",
          "neither conditions nor an exit time", "cannot test the Float parameter 'Level'",
          "tests the missing parameter 'Missing'", "'Sleep' does not exist"}) {
        EXPECT_GE(Warnings(part), 1) << part;
    }
    // Level and Go are given values that would satisfy a test on them, so a transition wrongly
    // kept would get its chance to fire.
    a->SetFloat("Level", 1.f);
    a->SetTrigger("Go");
    Run(3.f);
    EXPECT_EQ(a->currentState(), "A");     // no faulty transition fires
    // 3 seconds at a length of 1 give about 3; the bound leaves room for rounding.
    EXPECT_GT(a->normalizedTime(), 2.9f);  // length 0 became 1 second

    // A value of the wrong kind is a load error naming the place, not a crash.
    Engine::Reset();
    std::vector<std::string> errors;
    // Vector is not a parameter type. The list is passed in so that Make does not fail the test
    // over the expected error.
    Make(R"({"parameters": [{"name": "X", "type": "Vector"}]})", &errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("insect.json"), std::string::npos) << errors.front();
}

TEST_F(AnimatorTest, ControllerWithoutStatesStillKeepsParameters) {
    Animator* a = Make(R"({"parameters": [{"name": "Value", "type": "Float"}]})");
    a->SetFloat("Value", 3.f);
    Run(0.2f);
    // With no state to be in, both names are empty, and ticking must neither crash nor disturb the
    // parameters.
    EXPECT_EQ(a->currentState(), "");
    EXPECT_EQ(a->currentMotion(), "");
    EXPECT_FLOAT_EQ(a->GetFloat("Value"), 3.f);
}
}  // namespace
