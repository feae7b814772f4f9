#pragma once
// Base of the shapes that take part in physics: solid colliders touch and stop bodies, triggers
// only report who is inside them. A collider belongs to the nearest enabled Rigidbody on its
// object or above it; without one it is static (it may still be moved by its transform).
// Colliders follow their transform's world scale, also when it changes at run time.

#include <array>
#include <cstdint>

#include <glm/mat3x3.hpp>

#include "engine/physics/Bounds.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

class Rigidbody;
class Transform;
template <class T>
class TypeBuilder;

class Collider : public Component {
public:
    bool isTrigger = false;

    static void Describe(TypeBuilder<Collider>& t);

    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape where it stands now.
    Bounds bounds() const;
    // The shape where it stands now, read from the transform.
    WorldShape worldShape() const;
    // The nearest point of the shape to p (p itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

    // The transform's world basis (rotation × scale, as columns) and origin, the way the physics
    // step reads them.
    static void ReadPose(const Transform& t, glm::mat3& basis, glm::vec3& origin);
    static glm::mat3 RootBasis(const Quaternion& rotation, const Vector3& scale);

protected:
    // The shape for a world basis, centred relative to the transform's world origin.
    virtual WorldShape ShapeFor(const glm::mat3& basis) const = 0;
    // The editor values the shape depends on, to notice edits cheaply.
    using Params = std::array<float, 6>;
    virtual Params ShapeParams() const = 0;

private:
    friend class PhysicsSystem;
    int physicsSlot_ = -1;
    uint32_t physicsSerial_ = 0;
};
