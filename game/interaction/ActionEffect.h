#pragma once

#include <functional>

#include "game/interaction/IEffect.h"

namespace InteractSyetem {

// An effect that runs a callback.
class ActionEffect : public IEffect {
public:
    std::function<void()> task;

    explicit ActionEffect(std::function<void()> task_) : task(std::move(task_)) {}

    void Emit() override {
        if (task) task();
    }
};

}  // namespace InteractSyetem
