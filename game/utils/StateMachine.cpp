/*
 * Runs one current state and a stack of states laid over it, all borrowed pointers that nothing
 * here deletes. Transition starts a coroutine that waits, looks the target up by name and swaps
 * the states through MoveToState. From the request to the end of the swap isTransiting_ stays set,
 * which turns further transitions away and holds StatesExecution still. AnyTransition and
 * ExitAnyStates work on the stack and leave currentState alone.
 */
#include "game/utils/StateMachine.h"

#include <stdexcept>

#include "engine/core/Debug.h"

namespace ZareVizEvado::MVVM {

IState* StateMachine::GetState(const std::string& id) {
    // Uses find because operator[] would add a null entry for an unknown id.
    auto it = cachedStates.find(id);
    if (it == cachedStates.end()) throw std::out_of_range("no state named '" + id + "'");
    return it->second;
}

void StateMachine::Entry(IState* state) {
    currentState = state;
    if (state) state->Enter();
}

void StateMachine::Transition(ITransition& transition) {
    if (isTransiting_) return;
    isTransiting_ = true;
    // The target is copied now: the transition belongs to a state that may go away meanwhile.
    StartCoroutine(TransitionAfter(transition.toState(), transition.exitTime()));
}

Routine StateMachine::TransitionAfter(std::string toState, float exitTime) {
    co_await WaitForSecondsRealtime{exitTime};
    IState* next = nullptr;
    try {
        next = GetState(toState);
    } catch (const std::out_of_range&) {
        // A typo in a transition must not freeze the machine for good: stay where we are.
        Debug::LogError("StateMachine '{}': transition to unknown state '{}' ignored", name(),
                        toState);
        isTransiting_ = false;
        co_return;
    }
    MoveToState(next);
}

void StateMachine::MoveToState(IState* state) {
    previousState = currentState;
    if (currentState) currentState->Exit();
    currentState = state;
    if (state) state->Enter();
    // Cleared after Enter, so a Transition requested from inside Exit or Enter is ignored.
    isTransiting_ = false;
}

void StateMachine::AnyTransition(IState* state) {
    currentAnyState = state;
    anyStates.push(state);
    if (state) state->Enter();
}

void StateMachine::ExitAnyStates() {
    if (anyStates.empty()) return;
    if (currentAnyState) currentAnyState->Exit();
    anyStates.pop();
    if (!anyStates.empty()) {
        IState* below = anyStates.top();
        // AnyTransition pushes its argument again, so the state is popped first or it would lie on
        // the stack twice. Its Enter runs a second time.
        anyStates.pop();
        AnyTransition(below);
    } else {
        currentAnyState = nullptr;
    }
}

void StateMachine::StatesExecution() {
    if (isTransiting_) return;
    if (currentAnyState) {
        currentAnyState->Execute();
        return;
    }
    if (currentState) {
        currentStateName = currentState->stateName();
        currentState->Execute();
    }
}

void StateMachine::Exit(IState* state) {
    if (!state) return;
    state->Exit();
    if (state == currentState) {
        previousState = currentState;
        currentState = nullptr;
    }
}

void StateMachine::Describe(TypeBuilder<StateMachine>& t) {
    t.Field("currentStateName", &StateMachine::currentStateName);
}

}  // namespace ZareVizEvado::MVVM
