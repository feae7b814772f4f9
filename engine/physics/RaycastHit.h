#pragma once
// What a ray query found. Plain data with weak handles, safe to keep.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point{0.f, 0.f, 0.f};
    Vector3 normal{0.f, 0.f, 0.f};  // of the surface hit, pointing back at the ray
    float distance = 0.f;           // from the ray's origin
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the collider's attached body, if any
    // The body's transform when the collider belongs to one, else the collider's own.
    Ref<Transform> transform;
};
