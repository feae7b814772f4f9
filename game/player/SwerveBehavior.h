#pragma once
// The track's sideways movement (behaviour 0): the "Horizontal" axis moves the owner along its
// local x, within the clamp limits; the spline follower does the forward motion.

#include <memory>

#include "game/player/CharacterBehaviour.h"
#include "game/player/DragInput.h"

namespace CharacterController3 {

class SwerveBehavior : public CharacterBehaviour {
public:
    float moveSpeed = 5.f;
    float sensitivity = 1.f;
    float animationMultiplier = 1.f;

    std::unique_ptr<DragInput> dragInput;  // built by Init(), never polled

    void Init() override;
    void DoUpdate() override;
    void DoFixedUpdate() override {}

    static void Describe(TypeBuilder<SwerveBehavior>& t);
};

}  // namespace CharacterController3
