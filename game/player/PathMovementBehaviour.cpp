/*
 * Carries the owner along its own copy of a spline. Init makes the copy and resets the progress,
 * DoUpdate reads the drag and sets the animation speed, and DoFixedUpdate adds to the covered
 * distance and places the owner at that point, shifted sideways by the accumulated drag.
 */
#include "game/player/PathMovementBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/spline/SplinePath.h"
#include "game/player/AnimatorIDs.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void PathMovementBehaviour::Init() {
    CharacterBehaviour::Init();
    dragInput = std::make_unique<DragInput>(sensitivity);
    coveredDistance = 0.f;
    xOffset = 0.f;
    if (runtimePathAsset) Destroy(runtimePathAsset->gameObject());
    // Cleared before copying, so a failed copy or one without a SplinePath leaves null, and
    // DoFixedUpdate then skips the movement.
    runtimePathAsset = nullptr;
    if (GameObject* copy = pathAsset ? Instantiate(pathAsset) : nullptr) {
        runtimePathAsset = copy->GetComponentInChildren<SplinePath>(true);
    }
}

void PathMovementBehaviour::DoUpdate() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (!o) return;
    if (::Animator* a = o->Animator()) a->speed = animationMultiplier;
    if (dragInput) dragInput->Calculate();
}

void PathMovementBehaviour::DoFixedUpdate() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (!o) return;
    ::Animator* anim = o->Animator();
    if (!CanControl()) {
        currentVelocity = Vector3::zero();
        if (anim) anim->SetFloat(AnimatorIDs::Value, 0.f);
        return;
    }
    Transform* t = o->transform();
    // Serves the animation only: a unit vector, so Value gets about 1 while control is on,
    // whatever moveSpeed is.
    currentVelocity = t->forward();
    // A fixed amount per call, independent of the step's length: moveSpeed 2 adds 0.02 units, or 1
    // unit a second at 50 steps a second.
    coveredDistance += moveSpeed * 0.01f;
    SplinePath* path = runtimePathAsset.get();
    if (path) {
        Vector3 point = path->GetPointAtDistance(coveredDistance, EndOfPathInstruction::Stop);
        // The running sum itself is clamped, so a drag past the edge is not stored up and dragging
        // back takes effect at once.
        xOffset = xRange.Clamp(xOffset + (dragInput ? dragInput->Horizontal() : 0.f));
        Vector3 right = t->right();
        // Height comes from the owner, not from the path point, so the spline steers only x and z.
        Vector3 goal{point.x + right.x * xOffset, t->position().y + right.y * xOffset,
                     point.z + right.z * xOffset};
        if (::Rigidbody* body = o->Rigidbody()) {
            body->MovePosition(goal);
        } else {
            t->SetPosition(goal);
        }
        // Multiplied on the right, the offset turns the owner about the path's local axes.
        t->SetRotation(path->GetRotationAtDistance(coveredDistance, EndOfPathInstruction::Stop) *
                       Quaternion::Euler(pathRotationOffset));
    }
    if (anim) anim->SetFloat(AnimatorIDs::Value, currentVelocity.magnitude());
}

void PathMovementBehaviour::Describe(TypeBuilder<PathMovementBehaviour>& t) {
    t.Base<CharacterBehaviour>()
        .Field("pathAsset", &PathMovementBehaviour::pathAsset)
        .Field("moveSpeed", &PathMovementBehaviour::moveSpeed)
        .Field("sensitivity", &PathMovementBehaviour::sensitivity)
        .Field("animationMultiplier", &PathMovementBehaviour::animationMultiplier)
        .Field("xRange", &PathMovementBehaviour::xRange)
        .Field("pathRotationOffset", &PathMovementBehaviour::pathRotationOffset);
}

}  // namespace CharacterController3
