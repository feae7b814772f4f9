#pragma once
// One side's view of a contact that began: handed to OnCollisionEnter, valid for that call; the
// fields are weak handles and copies, so keeping a copy is safe.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f};  // from the other collider towards this one
    float separation = 0.f;         // negative while the shapes overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

class Collision {
public:
    // The other side of the contact.
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    // The other body's velocity minus this one's, just before the step that made the contact.
    Vector3 relativeVelocity{0.f, 0.f, 0.f};
    // Total impulse the solver applied to this side over the step.
    Vector3 impulse{0.f, 0.f, 0.f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    // An empty point for an index out of range.
    ContactPoint GetContact(int index) const {
        if (index < 0 || index >= contactCount()) return {};
        return contacts[static_cast<size_t>(index)];
    }
};
