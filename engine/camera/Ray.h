#pragma once
// A half-line in world space, as camera picking returns it.

#include "engine/math/Vector3.h"

struct Ray {
    Vector3 origin{0.f, 0.f, 0.f};
    Vector3 direction{0.f, 0.f, 1.f};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
