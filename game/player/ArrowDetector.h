#pragma once
// The open world's arrow: turns every frame to look at its target, riding above the insect
// (follow) when one is given.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class Transform;
template <class T>
class TypeBuilder;

namespace CharacterController3 {

class ArrowDetector : public Component {
public:
    static inline ArrowDetector* instance = nullptr;

    Ref<Transform> target;
    Ref<Transform> follow;
    Vector3 followOffset{0.f, 0.4f, 0.f};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void Describe(TypeBuilder<ArrowDetector>& t);
};

}  // namespace CharacterController3
