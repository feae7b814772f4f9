/*
 * Describes a machine that finds its states by string name, enters and exits them, moves between
 * them through ITransition objects and runs them. Transition takes a reference, so a caller must
 * have a real transition in hand.
 */
#pragma once

#include <functional>
#include <string>

#include "game/utils/IState.h"
#include "game/utils/ITransition.h"

namespace ZareVizEvado::MVVM {

class IStateMachine {
public:
    using OnStateLoad = std::function<void(IState*)>;

    virtual ~IStateMachine() = default;

    virtual bool isTransiting() const = 0;
    virtual void LoadState(const std::string& id, OnStateLoad onStateLoad) = 0;
    // Throws std::out_of_range for a name nobody registered.
    virtual IState* GetState(const std::string& id) = 0;
    virtual void Entry(IState* state) = 0;
    virtual void Transition(ITransition& transition) = 0;
    virtual void AnyTransition(IState* state) = 0;
    virtual void ExitAnyStates() = 0;
    virtual void StatesExecution() = 0;
    virtual void Exit(IState* state) = 0;
};

}  // namespace ZareVizEvado::MVVM
