#pragma once
// A cover without a scene load: its slider fills in ever larger steps, then the cover hides
// itself. From 0 to 1 that takes 45 steps; the 46th hides it, about 3.2 s with the default delay.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class Slider;
template <class T>
class TypeBuilder;

namespace Loading {

class LoadingScreen : public Component {
public:
    static constexpr float kStepGrowth = 0.001f;
    static constexpr float kStartSceneDelay = 1.8f;

    float delay = 0.07f;  // seconds between steps
    Ref<Slider> slider;   // expected to run from 0 to 1
    float timer = 0.f;    // the current step size
    bool isComplete = false;

    void Start() override;
    // Hides the cover 1.8 s from now, whatever the slider shows.
    void StartScene();
    void DelayStart();

    static void Describe(TypeBuilder<LoadingScreen>& t);

private:
    Routine Fill();
};

}  // namespace Loading
