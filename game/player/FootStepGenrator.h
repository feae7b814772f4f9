#pragma once
// Leaves a footprint where the insect's feet touch the ground: at most one every 0.3 seconds,
// none before play starts.

#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

template <class T>
class TypeBuilder;

namespace CharacterController3 {

class FootStepGenrator : public Component {
public:
    static constexpr float kFootprintSeconds = 1.f;
    static constexpr float kGapSeconds = 0.3f;

    float rayCastLength = 1.f;
    int layerMask = ~0;
    Prefab prefebFootStep;
    bool canGenrate = false;

    void Awake() override;
    void FixedUpdate() override;
    void AllowFootStep() { canGenrate = true; }

    static void Describe(TypeBuilder<FootStepGenrator>& t);
};

}  // namespace CharacterController3
