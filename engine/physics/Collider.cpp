/*
 * Registers colliders with PhysicsSystem while they are enabled and answers geometry queries from
 * the object's current pose. Each query rebuilds the world shape: ReadPose splits the transform
 * into basis and origin, the subclass's ShapeFor applies the basis, and the origin is added last.
 */
#include "engine/physics/Collider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void Collider::Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger);
}

void Collider::OnEnable() {
    PhysicsSystem::Instance().AddCollider(*this);
}
void Collider::OnDisable() {
    PhysicsSystem::Instance().RemoveCollider(*this, true);
}
Collider::~Collider() {
    // A slot of 0 or more means the collider is still registered, so it has to leave the system
    // before its memory goes.
    if (physicsSlot_ >= 0) PhysicsSystem::Instance().RemoveCollider(*this, false);
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsSystem::Instance().AttachedBody(*this);
}

glm::mat3 Collider::RootBasis(const Quaternion& rotation, const Vector3& scale) {
    glm::mat3 r = glm::mat3_cast(glm::quat(rotation));
    // Scaling the columns applies scale before rotation: a scale of (2, 1, 1) stretches along the
    // object's own x axis, wherever that points.
    return glm::mat3(r[0] * scale.x, r[1] * scale.y, r[2] * scale.z);
}

void Collider::ReadPose(const Transform& t, glm::mat3& basis, glm::vec3& origin) {
    // Without a parent the local pose is the world pose, so the world matrix is not needed.
    if (!t.parent()) {
        basis = RootBasis(t.localRotation(), t.localScale());
        origin = t.localPosition();
    } else {
        const glm::mat4& m = t.localToWorldMatrix();
        basis = glm::mat3(m);
        origin = glm::vec3(m[3]);
    }
}

WorldShape Collider::worldShape() const {
    glm::mat3 basis;
    glm::vec3 origin;
    ReadPose(*transform(), basis, origin);
    WorldShape s = ShapeFor(basis);
    s.center = s.center + origin;
    return s;
}

Bounds Collider::bounds() const {
    WorldShape s = worldShape();
    // A shape with infinite or NaN values has no usable box, so a zero-sized one at the object's
    // position is returned.
    if (!s.Finite()) return Bounds(transform()->position(), Vector3::zero());
    Aabb box = s.Bounds();
    Bounds b;
    b.SetMinMax(box.min, box.max);
    return b;
}

Vector3 Collider::ClosestPoint(const Vector3& p) const {
    return worldShape().ClosestPoint(p);
}
