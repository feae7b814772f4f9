/*
 * Applies one steering step per call to the local transform of Child: first the sideways slide,
 * then a turn toward the identity rotation. Awake publishes the component through the static
 * instance.
 */
#include "game/race/RacePlayerControler.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void RacePlayerControler::Awake() {
    instance = this;
}

void RacePlayerControler::ChildMovement() {
    Transform* child = Child.get();
    if (!child) return;
    const float a = Input::GetAxis("Horizontal");
    const float dt = Time::deltaTime;
    if (!WalkOnRode) {
        Vector3 p = child->localPosition();
        // From the centre at full axis, a 0.02 s frame moves the model 220 * 0.02 = 4.4, and the
        // next one is cut from 8.8 to 6.
        p.x = std::clamp(p.x + a * kSideSpeed * dt, -kSideLimit, kSideLimit);
        child->SetLocalPosition(p);
    }
    // Without input the tilt still relaxes at a tenth of the speed: 5 gives 0.5 at axis 0 and 2.5
    // at half axis, left or right.
    const float rate = a != 0.f ? std::fabs(a * ChildHSpeed) : std::fabs(ChildHSpeed / 10.f);
    child->SetLocalRotation(
        Quaternion::Slerp(child->localRotation(), Quaternion::identity(), dt * rate));
}

void RacePlayerControler::Describe(TypeBuilder<RacePlayerControler>& t) {
    t.Field("Child", &RacePlayerControler::Child)
        .Field("ChildHSpeed", &RacePlayerControler::ChildHSpeed)
        .Field("WalkOnRode", &RacePlayerControler::WalkOnRode)
        .Method("ChildMovement", &RacePlayerControler::ChildMovement);
}
