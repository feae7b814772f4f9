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
    if (target) transform()->LookAt(*target);
}

void ArrowDetector::Describe(TypeBuilder<ArrowDetector>& t) {
    t.Field("target", &ArrowDetector::target);
}

}  // namespace CharacterController3
