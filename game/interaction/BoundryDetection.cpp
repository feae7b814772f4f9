#include "game/interaction/BoundryDetection.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace InteractSyetem {

void BoundryDetection::OnTriggerEnter(Collider& other) {
    GameObject* creature = other.gameObject();
    if (!creature || !creature->CompareTag("SquidMan")) return;
    std::optional<Vector3> home = detectorHome ? detectorHome(*creature) : std::nullopt;
    if (!home) {
        // Level data fault: every creature carries a detector. Leave it rather than crash.
        Debug::LogWarning("BoundryDetection: '{}' has no PlayerDetection to return to",
                          creature->name);
        return;
    }
    creature->transform()->SetPosition(*home);
}

}  // namespace InteractSyetem
