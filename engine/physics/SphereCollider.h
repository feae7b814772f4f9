#pragma once

#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
public:
    Vector3 center{0.f, 0.f, 0.f};  // in the object's local space
    float radius = 0.5f;            // scaled by the largest axis of the world scale

    static void Describe(TypeBuilder<SphereCollider>& t);

protected:
    friend class PhysicsSystem;  // reads the parameters without a virtual call, every step
    WorldShape ShapeFor(const glm::mat3& basis) const override;
    Params ShapeParams() const override { return {center.x, center.y, center.z, radius, 0.f, 0.f}; }
};
