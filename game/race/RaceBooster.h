#pragma once
// A speed pad on the race track: the player's runner runs 20 faster for 1.65 seconds, with the
// boost effect showing. Pads taken close together add up, each taking its own 20 back.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class GameObject;
class PathFollower1;
template <class T>
class TypeBuilder;

class RaceBooster : public Component {
public:
    static constexpr float kSpeedGain = 20.f;
    static constexpr float kBoostSeconds = 1.65f;

    Ref<GameObject> receBoster;  // the pad's visible part

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<RaceBooster>& t);

private:
    Routine EndBoost(Ref<PathFollower1> runner);
};
