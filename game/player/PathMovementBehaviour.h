#pragma once
// Moves the owner along a path asset of its own at a fixed step per physics step, steered
// sideways by the drag within xRange.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Prefab.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/DragInput.h"
#include "game/utils/RangeBy.h"

class SplinePath;

namespace CharacterController3 {

class PathMovementBehaviour : public CharacterBehaviour {
public:
    Prefab pathAsset;  // a template holding a SplinePath
    float moveSpeed = 2.f;
    float sensitivity = 1.f;
    float animationMultiplier = 1.f;
    ZareVizEvado::RangeBy xRange;
    Vector3 pathRotationOffset{0.f, 0.f, 0.f};  // Euler degrees

    std::unique_ptr<DragInput> dragInput;
    Ref<SplinePath> runtimePathAsset;  // a fresh copy of pathAsset
    float coveredDistance = 0.f;
    float xOffset = 0.f;
    Vector3 currentVelocity{0.f, 0.f, 0.f};

    void Init() override;
    void DoUpdate() override;
    void DoFixedUpdate() override;

    static void Describe(TypeBuilder<PathMovementBehaviour>& t);
};

}  // namespace CharacterController3
