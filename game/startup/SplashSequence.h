#pragma once
// The loading sequence the three splash screens share: the bar rises with the minimum time and
// stops near 0.85, the target scene loads held back, then the bar fills and a second passes
// before the owner may let the scene in. The owner keeps the state; the routine writes it.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class AsyncOperation;
class Image;

namespace SplashSequence {

// Where the bar stops rising until the load is ready.
inline constexpr float kHoldFill = 0.85f;
// Seconds the full bar shows before the switch.
inline constexpr float kFullPause = 1.f;

struct Slots {
    Ref<Image>* bar = nullptr;
    const float* minTime = nullptr;
    const int* sceneToLoad = nullptr;
    std::shared_ptr<AsyncOperation>* operation = nullptr;
    bool* doneLoading = nullptr;
};

// The pointers must outlive the routine: run it on the component that owns them.
Routine Run(Slots slots);

// The per-frame check: once the sequence is done, lets the scene in and unloads the old one.
void SwitchWhenDone(Slots slots, int sceneToUnload);

}  // namespace SplashSequence
