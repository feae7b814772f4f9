#include "game/player/ArrowDetector.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace CharacterController3 {

void ArrowDetector::Awake() {
    instance = this;
}

void ArrowDetector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ArrowDetector::Update() {
    if (follow) transform()->SetPosition(follow->position() + followOffset);
    if (target) {
        // Level with the arrow, so it points along the ground rather than into it.
        Vector3 aim = target->position();
        aim.y = transform()->position().y;
        transform()->LookAt(aim);
    }
}

void ArrowDetector::Describe(TypeBuilder<ArrowDetector>& t) {
    t.Field("target", &ArrowDetector::target)
        .Field("follow", &ArrowDetector::follow)
        .Field("followOffset", &ArrowDetector::followOffset);
}

}  // namespace CharacterController3
