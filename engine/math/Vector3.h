/*
 * Wraps the GLM vectors in thin structs that add lengths, named directions and static helpers but
 * no data of their own. GLM's operators return the base types, and the converting constructors
 * turn those results back into these structs when they are assigned or returned. Short helpers are
 * inline here, while those with thresholds or several steps live in Vector3.cpp.
 */
#pragma once
// Engine-facing vector types: GLM storage and operators, plus the helpers game code expects.
// Left-handed, +Y up, +Z forward, +X right.

#include <glm/glm.hpp>

struct Vector2 : glm::vec2 {
    using glm::vec2::vec2;
    // Deliberately not explicit: functions can return a GLM expression directly. The result of a -
    // b is still a glm::vec2, so it must be stored or wrapped before magnitude() can be called on
    // it.
    Vector2(const glm::vec2& v) : glm::vec2(v) {}

    // The cast to the base selects GLM's vector overload; with the derived type, its generic
    // scalar template could be the better match.
    float magnitude() const { return glm::length(glm::vec2(*this)); }
    // Needs no square root; compare it with squared limits, such as 0.01 for a length of 0.1.
    float sqrMagnitude() const { return glm::dot(glm::vec2(*this), glm::vec2(*this)); }
    Vector2 normalized() const;

    static Vector2 zero() { return {0.f, 0.f}; }
    static Vector2 one() { return {1.f, 1.f}; }
    static Vector2 up() { return {0.f, 1.f}; }
    static Vector2 right() { return {1.f, 0.f}; }
    static float Distance(const Vector2& a, const Vector2& b) {
        return glm::distance(glm::vec2(a), glm::vec2(b));
    }
    static float Dot(const Vector2& a, const Vector2& b) {
        return glm::dot(glm::vec2(a), glm::vec2(b));
    }
    // t is clamped to 0..1, so the result stays between a and b.
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta);
};

struct Vector3 : glm::vec3 {
    using glm::vec3::vec3;
    // Same implicit conversion as in Vector2, needed by the helpers that return glm::vec3
    // expressions.
    Vector3(const glm::vec3& v) : glm::vec3(v) {}

    float magnitude() const { return glm::length(glm::vec3(*this)); }
    float sqrMagnitude() const { return glm::dot(glm::vec3(*this), glm::vec3(*this)); }
    // Zero for vectors too short to have a direction, as callers expect.
    Vector3 normalized() const;

    static Vector3 zero() { return {0.f, 0.f, 0.f}; }
    static Vector3 one() { return {1.f, 1.f, 1.f}; }
    static Vector3 up() { return {0.f, 1.f, 0.f}; }
    static Vector3 down() { return {0.f, -1.f, 0.f}; }
    // Matches the axis convention: Cross(up(), forward()) gives right().
    static Vector3 forward() { return {0.f, 0.f, 1.f}; }
    static Vector3 back() { return {0.f, 0.f, -1.f}; }
    static Vector3 right() { return {1.f, 0.f, 0.f}; }
    static Vector3 left() { return {-1.f, 0.f, 0.f}; }

    static float Distance(const Vector3& a, const Vector3& b);
    static float Dot(const Vector3& a, const Vector3& b) {
        return glm::dot(glm::vec3(a), glm::vec3(b));
    }
    static Vector3 Cross(const Vector3& a, const Vector3& b);
    static Vector3 Scale(const Vector3& a, const Vector3& b) { return glm::vec3(a) * glm::vec3(b); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    // Leaves t as it is, so values outside 0..1 extrapolate: from 0 to 10 at t = 1.5 a component
    // reaches 15.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
    // The turn limit is in radians, unlike Angle and SignedAngle, which return degrees.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                                 float maxMagnitudeDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    // Unsigned angle in degrees.
    static float Angle(const Vector3& from, const Vector3& to);
    // Degrees from -180 to 180; axis decides the sign and its length does not matter.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // velocity is passed by non-const reference, so it has to be a variable the caller owns.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity,
                              float smoothTime, float deltaTime);
};

// Storage and conversions only; it has none of the helpers of the smaller types.
struct Vector4 : glm::vec4 {
    using glm::vec4::vec4;
    Vector4(const glm::vec4& v) : glm::vec4(v) {}
};
