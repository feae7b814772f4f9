#pragma once
// The open world's arrow: turns every frame to look at its target.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Transform;
template <class T>
class TypeBuilder;

namespace CharacterController3 {

class ArrowDetector : public Component {
public:
    static inline ArrowDetector* instance = nullptr;

    Ref<Transform> target;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    static void Describe(TypeBuilder<ArrowDetector>& t);
};

}  // namespace CharacterController3
