/*
 * Describes the sphere's centre and radius on top of Collider's fields and turns them into a
 * world-space sphere through WorldShape.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/scene/Registry.h"

void SphereCollider::Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>()
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
}

WorldShape SphereCollider::ShapeFor(const glm::mat3& basis) const {
    return WorldShape::SphereIn(basis, center, radius);
}
