#pragma once
// A small state machine on a component: one current state runs every frame (the owner calls
// StatesExecution), "any" states stacked over it run instead of it, and a timed transition
// waits its exit time in real time before the old state exits and the new one enters.
//
// States are registered by the subclass (its LoadState) in cachedStates and stay owned by it.

#include <map>
#include <stack>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "game/utils/IStateMachine.h"

namespace ZareVizEvado::MVVM {

class StateMachine : public Component, public IStateMachine {
public:
    std::string currentStateName;
    std::map<std::string, IState*> cachedStates;
    IState* currentState = nullptr;
    IState* previousState = nullptr;
    std::stack<IState*> anyStates;
    IState* currentAnyState = nullptr;

    bool isTransiting() const final { return isTransiting_; }
    IState* GetState(const std::string& id) final;
    void Entry(IState* state) final;
    void Transition(ITransition& transition) final;
    void AnyTransition(IState* state) final;
    void ExitAnyStates() final;
    void StatesExecution() final;
    void Exit(IState* state) final;
    // Creates or finds the state named id, registers it in cachedStates and hands it on.
    void LoadState(const std::string& id, OnStateLoad onStateLoad) override = 0;

    static void Describe(TypeBuilder<StateMachine>& t);

private:
    Routine TransitionAfter(std::string toState, float exitTime);
    void MoveToState(IState* state);

    bool isTransiting_ = false;
};

}  // namespace ZareVizEvado::MVVM
