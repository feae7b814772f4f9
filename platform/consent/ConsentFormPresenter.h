#pragma once
// Puts the simulated consent form in front of the player and reports their answer. Without one
// (headless runs, tests) the simulation policy answers instead.

#include <functional>

class ConsentFormPresenter {
public:
    virtual ~ConsentFormPresenter() = default;
    // Calls done exactly once, on the main thread: true when the player agreed.
    virtual void Show(std::function<void(bool agreed)> done) = 0;
};
