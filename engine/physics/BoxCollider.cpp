/*
 * Adds the box's own fields to those of the base collider and builds its shape from a basis that
 * carries rotation and scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Registry.h"

void BoxCollider::Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
}

WorldShape BoxCollider::ShapeFor(const glm::mat3& basis) const {
    return WorldShape::BoxIn(basis, center, size);
}
