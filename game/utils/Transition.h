/*
 * Carries a target state name, a wait and a condition flag. The name and wait are set at
 * construction, while the condition starts false and changes through SetCondition.
 * StateMachine::Transition reads the name and wait but not the condition.
 */
#pragma once
// A transition made in code.

#include <string>

#include "game/utils/ITransition.h"

namespace ZareVizEvado::MVVM {

class Transition final : public ITransition {
public:
    Transition(std::string to, float exitTime) : toState_(std::move(to)), exitTime_(exitTime) {}

    const std::string& toState() const override { return toState_; }
    bool condition() const override { return condition_; }
    void SetCondition(bool value) override { condition_ = value; }
    float exitTime() const override { return exitTime_; }

private:
    std::string toState_;
    bool condition_ = false;
    float exitTime_ = 0.f;
};

}  // namespace ZareVizEvado::MVVM
