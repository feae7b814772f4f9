#pragma once
// Rotations. Euler angles are in degrees and applied Z, then X, then Y.

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector3.h"

struct Quaternion : glm::quat {
    Quaternion() : glm::quat(1.f, 0.f, 0.f, 0.f) {}
    Quaternion(const glm::quat& q) : glm::quat(q) {}
    // Component order x, y, z, w, as stored data lists them.
    Quaternion(float x, float y, float z, float w) : glm::quat(w, x, y, z) {}

    Vector3 eulerAngles() const;
    Quaternion normalized() const { return glm::normalize(glm::quat(*this)); }

    static Quaternion identity() { return {}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose +Z looks along forward with +Y as close to up as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion Inverse(const Quaternion& q) { return glm::inverse(glm::quat(q)); }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
    static float Angle(const Quaternion& a, const Quaternion& b);
    static float Dot(const Quaternion& a, const Quaternion& b) {
        return glm::dot(glm::quat(a), glm::quat(b));
    }
};

inline Vector3 operator*(const Quaternion& q, const Vector3& v) {
    return glm::quat(q) * glm::vec3(v);
}
inline Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return glm::quat(a) * glm::quat(b);
}
