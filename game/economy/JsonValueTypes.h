#pragma once
// The engine's small value types as JSON objects with named members, the form stored settings
// keep them in: vectors {x, y[, z[, w]]}, colours {r, g, b, a}, rotations {x, y, z, w}.
// Reading is strict: a member missing or not a number throws nlohmann's usual exceptions, so
// a damaged value is never half read.

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace nlohmann {

template <>
struct adl_serializer<Vector2> {
    static void to_json(json& j, const Vector2& v) { j = {{"x", v.x}, {"y", v.y}}; }
    static void from_json(const json& j, Vector2& v) {
        v = Vector2(j.at("x").get<float>(), j.at("y").get<float>());
    }
};

template <>
struct adl_serializer<Vector3> {
    static void to_json(json& j, const Vector3& v) { j = {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
    static void from_json(const json& j, Vector3& v) {
        v = Vector3(j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>());
    }
};

template <>
struct adl_serializer<Vector4> {
    static void to_json(json& j, const Vector4& v) {
        j = {{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
    }
    static void from_json(const json& j, Vector4& v) {
        v = Vector4(j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>(),
                    j.at("w").get<float>());
    }
};

template <>
struct adl_serializer<Color> {
    static void to_json(json& j, const Color& c) {
        j = {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
    }
    static void from_json(const json& j, Color& c) {
        c = Color(j.at("r").get<float>(), j.at("g").get<float>(), j.at("b").get<float>(),
                  j.at("a").get<float>());
    }
};

template <>
struct adl_serializer<Quaternion> {
    static void to_json(json& j, const Quaternion& q) {
        j = {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
    }
    // Kept as stored, not normalised, so a value reads back exactly as it was written.
    static void from_json(const json& j, Quaternion& q) {
        q = Quaternion(j.at("x").get<float>(), j.at("y").get<float>(), j.at("z").get<float>(),
                       j.at("w").get<float>());
    }
};

}  // namespace nlohmann
