/*
 * Moves a tagged creature that enters this trigger to the start position kept by its detector.
 */
#include "game/interaction/BoundryDetection.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/interaction/PlayerDetection.h"

namespace InteractSyetem {

void BoundryDetection::OnTriggerEnter(Collider& other) {
    GameObject* creature = other.gameObject();
    if (!creature || !creature->CompareTag("SquidMan")) return;
    // Passing true includes inactive children, so a creature whose detector is switched off can
    // still be returned.
    auto* detector = creature->GetComponentInChildren<PlayerDetection>(true);
    if (!detector) {
        // Level data fault: every creature carries a detector. Leave it rather than crash.
        Debug::LogWarning("BoundryDetection: '{}' has no PlayerDetection to return to",
                          creature->name);
        return;
    }
    // Only the position is reset; the creature keeps its heading.
    creature->transform()->SetPosition(detector->initialPosition);
}

}  // namespace InteractSyetem
