#pragma once
// One state of a StateMachine. The machine never owns its states: whoever registers a state
// (the machine's subclass) keeps it alive for as long as the machine runs.

#include <string>
#include <vector>

#include "game/utils/ITransition.h"

namespace ZareVizEvado::MVVM {

class IStateMachine;

class IState {
public:
    virtual ~IState() = default;

    virtual const std::string& stateName() const = 0;
    virtual IStateMachine* stateMachine() const = 0;
    virtual void Init(IStateMachine* stateMachine) = 0;
    virtual void SetTransitions(std::vector<ITransition*> transitions) = 0;
    virtual std::vector<ITransition*> GetTransitions() = 0;
    virtual void SetTransitionCondition(const std::string& stateName, bool value) = 0;
    // One frame of the state.
    virtual void Execute() = 0;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace ZareVizEvado::MVVM
