#include "app/desktop/ProceduralMotion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

namespace {
bool Contains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}
}  // namespace

ProceduralMotion::Kind ProceduralMotion::Classify(std::string_view motion) {
    std::string lower(motion);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "hit" before "idle": a hit reaction must read as a hit even in "IdleHit".
    if (Contains(lower, "hit") || Contains(lower, "hurt") || Contains(lower, "damage"))
        return Kind::Hit;
    if (Contains(lower, "eat") || Contains(lower, "bite")) return Kind::Eat;
    if (Contains(lower, "walk") || Contains(lower, "run") || Contains(lower, "move"))
        return Kind::Walk;
    if (Contains(lower, "idle")) return Kind::Idle;
    return Kind::None;
}

glm::mat4 ProceduralMotion::Pose(Kind kind, float t) {
    constexpr float kTau = 2.f * std::numbers::pi_v<float>;
    if (!std::isfinite(t)) t = 0.f;
    float phase = t - std::floor(t);
    glm::mat4 m(1.f);
    switch (kind) {
        case Kind::Walk: {
            // Two steps per cycle: a hop on each, with a slight sway.
            float hop = std::abs(std::sin(phase * kTau));
            m = glm::translate(m, glm::vec3(0.f, 0.08f * hop, 0.f));
            m = glm::rotate(m, 0.06f * std::sin(phase * kTau), glm::vec3(0.f, 0.f, 1.f));
            break;
        }
        case Kind::Eat: {
            // A dip forward and a squash, twice a cycle: chewing.
            float chew = 0.5f - 0.5f * std::cos(phase * 2.f * kTau);
            m = glm::rotate(m, 0.18f * chew, glm::vec3(1.f, 0.f, 0.f));
            m = glm::scale(m,
                           glm::vec3(1.f + 0.06f * chew, 1.f - 0.12f * chew, 1.f + 0.06f * chew));
            break;
        }
        case Kind::Idle: {
            float breathe = std::sin(phase * kTau);
            m = glm::scale(m, glm::vec3(1.f, 1.f + 0.03f * breathe, 1.f));
            break;
        }
        case Kind::Hit: {
            // A jolt back that dies out over the motion.
            float decay = 1.f - std::min(1.f, t);
            float shake = std::sin(t * 6.f * kTau) * decay;
            m = glm::translate(m, glm::vec3(0.f, 0.f, -0.12f * decay));
            m = glm::rotate(m, 0.15f * shake, glm::vec3(0.f, 1.f, 0.f));
            m = glm::scale(m,
                           glm::vec3(1.f + 0.1f * decay, 1.f - 0.1f * decay, 1.f + 0.1f * decay));
            break;
        }
        case Kind::None:
            break;
    }
    return m;
}
