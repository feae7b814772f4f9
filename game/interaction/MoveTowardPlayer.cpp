/*
 * Moves a creature in two ways, each behind its own flag: a chase that writes the transform
 * directly, and a waypoint flight that hands goals to the navigation agent. Update turns the
 * one-shot isOppositeDirection into a first Destination call and sets isDestination; from then on,
 * arrivals advance aiIndex and ask for the next goal.
 */
#include "game/interaction/MoveTowardPlayer.h"

#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace InteractSyetem {

void MoveTowardPlayer::Awake() {
    Instance = Ref<MoveTowardPlayer>(this);
    agent = Ref<NavMeshAgent>(GetComponent<NavMeshAgent>());
}

void MoveTowardPlayer::Update() {
    Transform* self = transform();
    if (isTriggerCheck) {
        Transform* t = target.get();
        // The target's height is copied even after isReached is set, and before the direction is
        // taken, so the chase below stays level.
        if (t) {
            Vector3 p = self->position();
            self->SetPosition({p.x, t->position().y, p.z});
        }
        if (t && !isReached && t->gameObject()->activeInHierarchy()) {
            Vector3 to = t->position() - self->position();
            const float dist = to.magnitude();
            // Almost on top of the target the division would blow up and there is no direction to
            // face, so the creature keeps its rotation and does not step.
            Vector3 dir = dist > 0.00001f ? to / dist : Vector3::zero();
            if (dist > 0.00001f) self->SetRotation(Quaternion::LookRotation(dir));
            self->SetPosition(self->position() + dir * speed * Time::deltaTime);
        }
    }
    if (isOppositeDirection) {
        Destination();
        isOppositeDirection = false;
        isDestination = true;
    }
    NavMeshAgent* a = agent.get();
    if (!a || !a->enabled()) return;
    // Arrival is judged only once the path is settled, so a distance not yet worked out for the
    // new waypoint cannot advance the index early.
    if (a->pathPending()) return;
    if (a->remainingDistance() <= a->stoppingDistance && isDestination) {
        aiIndex = (aiIndex + 1) % kWaypoints;
        Destination();
    }
}

// A waypoint missing from the level is skipped rather than walked to: the flight goes on to
// the next one that is there.
void MoveTowardPlayer::Destination() {
    NavMeshAgent* a = agent.get();
    if (!a || !a->enabled()) return;
    a->speed = speed;
    // One lap at most, so with no waypoints at all the loop ends with aiIndex back where it began.
    // Starting at 3 with slots 3 and 4 empty, the index goes 3, 4, 0 and the agent heads for slot
    // 0.
    for (int tries = 0; tries < kWaypoints; ++tries) {
        const size_t i = static_cast<size_t>(aiIndex);
        if (i < aiDestination.size() && aiDestination[i]) {
            a->SetDestination(aiDestination[i]->position());
            return;
        }
        aiIndex = (aiIndex + 1) % kWaypoints;
    }
}

void MoveTowardPlayer::Describe(TypeBuilder<MoveTowardPlayer>& t) {
    t.Field("target", &MoveTowardPlayer::target)
        .Field("speed", &MoveTowardPlayer::speed)
        .Field("isReached", &MoveTowardPlayer::isReached)
        .Field("isTriggerCheck", &MoveTowardPlayer::isTriggerCheck)
        .Field("isOppositeDirection", &MoveTowardPlayer::isOppositeDirection)
        .Field("isDestination", &MoveTowardPlayer::isDestination)
        .Field("agent", &MoveTowardPlayer::agent)
        .Field("aiDestination", &MoveTowardPlayer::aiDestination)
        .Field("aiIndex", &MoveTowardPlayer::aiIndex)
        .Method("Destination", &MoveTowardPlayer::Destination);
}

}  // namespace InteractSyetem
