#pragma once
// One finite check for the values that come from content, input and the physics world: NaN
// and infinity are refused where they enter, never carried into a step.

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
inline bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
