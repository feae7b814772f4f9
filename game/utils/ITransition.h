#pragma once
// A way out of a state: the state to go to, whether it is wanted now, and how long (real time)
// the machine waits before it moves.

#include <string>

namespace ZareVizEvado::MVVM {

class ITransition {
public:
    virtual ~ITransition() = default;

    virtual const std::string& toState() const = 0;
    virtual bool condition() const = 0;
    virtual void SetCondition(bool value) = 0;
    virtual float exitTime() const = 0;
};

}  // namespace ZareVizEvado::MVVM
