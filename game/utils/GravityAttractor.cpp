#include "game/utils/GravityAttractor.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"

namespace ZareVizEvado {

void GravityAttractor::Attract(Rigidbody* body) {
    if (!body) return;
    Transform* bodyTransform = body->transform();
    const Vector3 offset = bodyTransform->position() - transform()->position();
    // At the very centre there is no "up": no pull and no turn, rather than a NaN rotation.
    if (offset.magnitude() <= 0.00001f) return;
    const Vector3 up = offset.normalized();
    body->AddForce(up * gravity);
    const Quaternion current = bodyTransform->rotation();
    const Quaternion turn = Quaternion::FromToRotation(current * Vector3::up(), up);
    bodyTransform->SetRotation(turn * current);
}

void GravityAttractor::Describe(TypeBuilder<GravityAttractor>& t) {
    t.Field("gravity", &GravityAttractor::gravity);
}

}  // namespace ZareVizEvado
