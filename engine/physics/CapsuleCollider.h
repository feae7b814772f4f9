#pragma once

#include "engine/physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    Vector3 center{0.f, 0.f, 0.f};  // in the object's local space
    float radius = 0.5f;            // scaled by the larger of the two cross axes
    float height = 2.f;             // end to end, caps included; below 2 × radius it is a ball
    int direction = 1;              // the local axis it runs along: 0 x, 1 y, 2 z

    static void Describe(TypeBuilder<CapsuleCollider>& t);

protected:
    friend class PhysicsSystem;  // reads the parameters without a virtual call, every step
    WorldShape ShapeFor(const glm::mat3& basis) const override;
    Params ShapeParams() const override {
        return {center.x, center.y, center.z, radius, height, static_cast<float>(direction)};
    }
};
