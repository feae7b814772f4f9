/*
 * Moves the owner sideways from the horizontal axis each update and keeps its local x between the
 * two clamp limits.
 */
#include "game/player/SwerveBehavior.h"

#include "engine/input/Input.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void SwerveBehavior::Init() {
    CharacterBehaviour::Init();
    dragInput = std::make_unique<DragInput>(sensitivity);
}

void SwerveBehavior::DoUpdate() {
    ZareVizEvado::GameDevBehaviour* o = owner();
    // Without control or an owner the position is left as it is, not even clamped.
    if (!CanControl() || !o) return;
    Transform* t = o->transform();
    Vector3 p = t->localPosition();
    // Scaled by frame time, so speed is per second: full axis at moveSpeed 5 over 0.02 s shifts x
    // by 0.1.
    p.x += Input::GetAxis("Horizontal") * moveSpeed * Time::deltaTime;
    if (p.x < clampValueMin) {
        p.x = clampValueMin;
    } else if (p.x > clampValueMax) {
        p.x = clampValueMax;
    }
    t->SetLocalPosition(p);
}

void SwerveBehavior::Describe(TypeBuilder<SwerveBehavior>& t) {
    t.Base<CharacterBehaviour>()
        .Field("moveSpeed", &SwerveBehavior::moveSpeed)
        .Field("sensitivity", &SwerveBehavior::sensitivity)
        .Field("animationMultiplier", &SwerveBehavior::animationMultiplier);
}

}  // namespace CharacterController3
