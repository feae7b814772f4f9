/*
 * Implements the vector helpers that take more than one GLM call, for the two- and three-component
 * types. They convert to the GLM base, compute there and convert back. Several build on others:
 * RotateTowards combines Angle, Slerp and the scalar MoveTowards, and ProjectOnPlane subtracts
 * what Project returns. Inputs too short to have a direction take a fixed fallback instead of a
 * division by a near-zero length. Nothing is kept between calls.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace {
// Vectors of this length or less count as having no direction; dividing by them would mostly
// magnify rounding error.
constexpr float kTiny = 1e-5f;
}

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kTiny ? Vector2(glm::vec2(*this) / m) : zero();
}
Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return glm::mix(glm::vec2(a), glm::vec2(b), Mathf::Clamp01(t));
}
// Scales by maxLength / m, so the direction stays: (3, 4) with maxLength 2.5 becomes (1.5, 2). The
// m > 0 test keeps a zero vector out of the division when maxLength is negative.
Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0.f ? Vector2(glm::vec2(v) * (maxLength / m)) : v;
}
Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
    glm::vec2 d = glm::vec2(target) - glm::vec2(current);
    float m = glm::length(d);
    // Returns target itself, not a computed point, so repeated calls end exactly on it.
    if (m <= maxDelta || m == 0.f) return target;
    return glm::vec2(current) + d / m * maxDelta;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kTiny ? Vector3(glm::vec3(*this) / m) : zero();
}
float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return glm::distance(glm::vec3(a), glm::vec3(b));
}
Vector3 Vector3::Cross(const Vector3& a, const Vector3& b) {
    return glm::cross(glm::vec3(a), glm::vec3(b));
}
Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector3 Vector3::LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * t;
}
// Turns the direction through t of the angle while the length changes linearly: (2, 0, 0) to (0,
// 4, 0) at t = 0.5 points at 45 degrees with length 3.
Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float ma = a.magnitude(), mb = b.magnitude();
    if (ma < kTiny || mb < kTiny) return Lerp(a, b, t);
    glm::vec3 na = glm::vec3(a) / ma, nb = glm::vec3(b) / mb;
    // Rounding can push the dot of two unit vectors just past 1, where acos gives NaN.
    float dot = std::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // The part of nb at right angles to na; with na it spans the plane of rotation. For parallel
    // or opposite inputs it vanishes, no plane is defined, and the result keeps the direction of
    // a.
    glm::vec3 rel = nb - na * dot;
    float rl = glm::length(rel);
    glm::vec3 dir = rl > kTiny ? na * std::cos(theta) + rel / rl * std::sin(theta) : na;
    return dir * Mathf::LerpUnclamped(ma, mb, t);
}
Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    glm::vec3 d = glm::vec3(target) - glm::vec3(current);
    float m = glm::length(d);
    if (m <= maxDelta || m == 0.f) return target;
    return glm::vec3(current) + d / m * maxDelta;
}
// Direction and length have separate budgets: one limits the turn, the other the change in
// magnitude.
Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                               float maxMagnitudeDelta) {
    float mc = current.magnitude(), mt = target.magnitude();
    if (mc < kTiny || mt < kTiny) return MoveTowards(current, target, maxMagnitudeDelta);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    // Turns the allowed angle into a Slerp fraction: 30 degrees allowed out of 90 gives t = 1/3.
    float t = angle > 0.f ? std::min(1.f, maxRadians / angle) : 1.f;
    Vector3 dir = Slerp(current.normalized(), target.normalized(), t).normalized();
    return glm::vec3(dir) * Mathf::MoveTowards(mc, mt, maxMagnitudeDelta);
}
Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0.f ? Vector3(glm::vec3(v) * (maxLength / m)) : v;
}
// Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0, 0)
// gives 6 / 4 * 2 = 3 along x.
Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-12f) return zero();
    return glm::vec3(onNormal) * (Dot(v, onNormal) / sq);
}
// With a near-zero normal Project returns zero, so v comes back unchanged.
Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return glm::vec3(v) - glm::vec3(Project(v, planeNormal));
}
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.f;
    float dot = std::clamp(Dot(from, to) / denom, -1.f, 1.f);
    return std::acos(dot) * Mathf::Rad2Deg;
}
// Positive when Cross(from, to) leans towards axis: forward to right about up gives +90. Parallel
// or opposite vectors have no cross product to take a sign from and stay positive.
float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.f ? -a : a;
}
// Runs the scalar damper once per axis with that axis's own velocity component, so the axes do not
// influence each other.
Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                            float smoothTime, float deltaTime) {
    Vector3 out;
    for (int i = 0; i < 3; ++i) {
        out[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime);
    }
    return out;
}
