/*
 * Drives a StateMachine with states that log their calls, then compares the order of enter, run
 * and exit. TestMachine owns the states and executes them on each Update, and they all write to
 * the one log it holds. Every fixture test starts with A entered and the log empty. Ordinary
 * transitions need frames to complete, so those tests advance with Frames, while the stacked
 * any-states are driven by direct calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/utils/StateMachine.h"
#include "game/utils/Transition.h"
#include "game/utils/Utils.h"

namespace {
using namespace ZareVizEvado::MVVM;
using Log = std::vector<std::string>;

// Records calls and makes no decisions: conditions are ignored and transitions are only stored. It
// keeps a reference to the log, so the log must outlive it.
class LoggingState : public IState {
public:
    LoggingState(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    const std::string& stateName() const override { return name_; }
    IStateMachine* stateMachine() const override { return machine_; }
    void Init(IStateMachine* m) override { machine_ = m; }
    void SetTransitions(std::vector<ITransition*> t) override { transitions_ = std::move(t); }
    std::vector<ITransition*> GetTransitions() override { return transitions_; }
    void SetTransitionCondition(const std::string&, bool) override {}
    void Execute() override { log_.push_back("run " + name_); }
    void Enter() override { log_.push_back("enter " + name_); }
    void Exit() override { log_.push_back("exit " + name_); }

private:
    std::string name_;
    Log& log_;
    IStateMachine* machine_ = nullptr;
    std::vector<ITransition*> transitions_;
};

// The machine runs its states every frame, as its owners do.
class TestMachine : public StateMachine {
public:
    // Declared before the states so that it is destroyed after them, as members are destroyed in
    // reverse order and each state refers to this log.
    Log log;
    std::vector<std::unique_ptr<LoggingState>> owned;

    IState* Add(const std::string& n) {
        owned.push_back(std::make_unique<LoggingState>(n, log));
        // The cache holds a plain pointer; ownership stays with the list above.
        cachedStates[n] = owned.back().get();
        return owned.back().get();
    }
    // Loading is immediate: the callback runs before this returns. For an unknown id GetState
    // throws first, so the callback is never reached.
    void LoadState(const std::string& id, OnStateLoad onStateLoad) override {
        if (onStateLoad) onStateLoad(GetState(id));
    }
    void Update() override { StatesExecution(); }
};

struct StateMachineTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        Debug::SetLogEnabled(true);  // the error line is part of what is checked
        m = GameObject::Create("Rig")->AddComponent<TestMachine>();
        a = m->Add("A");
        b = m->Add("B");
        m->Entry(a);
        // Removes the "enter A" entry, so each test sees only its own calls.
        m->log.clear();
    }
    void TearDown() override {
        // The time scale is global and would otherwise stay at zero for later tests.
        Time::timeScale = 1.f;
        EngineTest::TearDown();
    }
    TestMachine* m = nullptr;
    IState* a = nullptr;
    IState* b = nullptr;
};

TEST_F(StateMachineTest, TransitionWaitsItsExitTimeInRealTimeAndBlocksTheOthers) {
    Time::timeScale = 0.f;  // a paused game still changes camera state
    Transition toB("B", 0.5f), toA("A", 0.f);
    m->Transition(toB);
    m->Transition(toA);  // ignored: one is pending
    EXPECT_TRUE(m->isTransiting());
    Frames(4, 0.1f);  // 0.4 s: nothing runs, A keeps its place
    // Update still ran on these frames, so an empty log shows that a pending transition holds back
    // the current state too.
    EXPECT_TRUE(m->log.empty());
    EXPECT_EQ(m->currentState, a);
    Frames(2, 0.1f);
    EXPECT_EQ(m->currentState, b);
    EXPECT_EQ(m->previousState, a);
    EXPECT_FALSE(m->isTransiting());
    // Later frames may already have added "run B", so only the first two entries are compared.
    ASSERT_GE(m->log.size(), 2u);
    EXPECT_EQ((Log{m->log[0], m->log[1]}), (Log{"exit A", "enter B"}));
    EXPECT_EQ(m->currentStateName, "B");
}

TEST_F(StateMachineTest, ZeroExitTimeCompletesOnTheNextFrame) {
    Transition toB("B", 0.f);
    m->Transition(toB);
    // Even with no wait, the change is never made inside the call itself.
    EXPECT_EQ(m->currentState, a);
    Frames(1);
    EXPECT_EQ(m->currentState, b);
}

// Entering Y does not exit X, and only the top of the stack runs. Popping Y enters X again, but
// popping X goes back to A without a second "enter A", since A was never left.
TEST_F(StateMachineTest, AnyStatesStackOverTheCurrentStateAndReenterOnPop) {
    IState* x = m->Add("X");
    IState* y = m->Add("Y");
    m->AnyTransition(x);
    m->AnyTransition(y);
    m->StatesExecution();
    m->ExitAnyStates();
    m->StatesExecution();
    m->ExitAnyStates();
    m->StatesExecution();
    m->ExitAnyStates();  // empty stack: nothing
    EXPECT_EQ(m->log, (Log{"enter X", "enter Y", "run Y", "exit Y", "enter X", "run X", "exit X",
                           "run A"}));
    EXPECT_EQ(m->currentAnyState, nullptr);
    EXPECT_EQ(m->currentState, a);
}

TEST_F(StateMachineTest, ExitOfTheCurrentStateLeavesTheMachineIdle) {
    m->Exit(a);
    // With no state given nothing is logged, and the execution that follows finds no current state
    // to run.
    m->Exit(nullptr);
    m->StatesExecution();
    EXPECT_EQ(m->log, (Log{"exit A"}));
    EXPECT_EQ(m->currentState, nullptr);
    EXPECT_EQ(m->previousState, a);
}

TEST_F(StateMachineTest, UnknownStateIsAnErrorButDoesNotFreezeTheMachine) {
    EXPECT_THROW(m->GetState("Nowhere"), std::out_of_range);
    Transition lost("Nowhere", 0.f);
    m->Transition(lost);
    Frames(2);
    EXPECT_TRUE(Logged("unknown state 'Nowhere'"));
    // The pending mark has to be cleared although the load failed; otherwise A would stay held
    // back and later transitions would be ignored.
    EXPECT_FALSE(m->isTransiting());
    EXPECT_EQ(m->currentState, a);
    EXPECT_EQ(m->log.back(), "run A");
}

TEST(StateMachineUtilsTest, StateNameIsTheBareClassName) {
    Log log;
    LoggingState s("A", log);
    // The name comes from the C++ class and not from stateName(), which would give "A".
    EXPECT_EQ(Utils::GetStateName(&s), "LoggingState");
    EXPECT_EQ(Utils::GetStateName(nullptr), "");
}
}  // namespace
