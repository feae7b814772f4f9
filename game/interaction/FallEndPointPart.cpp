/*
 * Turns on gravity for the linked platform piece when a Player-tagged collider enters; without a
 * linked piece or a Rigidbody on it nothing happens, and repeated entries change nothing more.
 */
#include "game/interaction/FallEndPointPart.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

void FallEndPointPart::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || !endPointPart) return;
    if (auto* rb = endPointPart->GetComponent<Rigidbody>()) rb->useGravity = true;
}

void FallEndPointPart::Describe(TypeBuilder<FallEndPointPart>& t) {
    t.Field("endPointPart", &FallEndPointPart::endPointPart)
        .Field("delayBeforeFall", &FallEndPointPart::delayBeforeFall);
}
