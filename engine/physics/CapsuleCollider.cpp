/*
 * Adds the capsule's fields to the base collider's and builds its shape from the basis alone;
 * Collider::worldShape adds the object's position to the centre afterwards.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/scene/Registry.h"

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

WorldShape CapsuleCollider::ShapeFor(const glm::mat3& basis) const {
    return WorldShape::CapsuleIn(basis, center, radius, height, direction);
}
