#pragma once

#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
public:
    Vector3 center{0.f, 0.f, 0.f};  // in the object's local space
    Vector3 size{1.f, 1.f, 1.f};    // local; multiplied by the world scale

    static void Describe(TypeBuilder<BoxCollider>& t);

protected:
    friend class PhysicsSystem;  // reads the parameters without a virtual call, every step
    WorldShape ShapeFor(const glm::mat3& basis) const override;
    Params ShapeParams() const override {
        return {center.x, center.y, center.z, size.x, size.y, size.z};
    }
};
