/*
 * Turns a motion name and a normalized time into a small matrix, and turns swinging parts about
 * their joints for one drawing. Classify picks the kind and Pose gives its matrix; neither touches
 * the scene. PoseParts does: it overwrites local rotations and notes the old ones in the caller's
 * list, so RestoreParts has to get that same list back before anything reads those rotations as
 * the true ones.
 */
#include "app/desktop/ProceduralMotion.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/PartSwing.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {
bool MotionContains(const std::string& haystack, const char* needle) {
    return haystack.find(needle) != std::string::npos;
}
}  // namespace

ProceduralMotion::Kind ProceduralMotion::Classify(std::string_view motion) {
    std::string lower(motion);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // "hit" before "idle": a hit reaction must read as a hit even in "IdleHit".
    if (MotionContains(lower, "hit") || MotionContains(lower, "hurt") ||
        MotionContains(lower, "damage"))
        return Kind::Hit;
    if (MotionContains(lower, "eat") || MotionContains(lower, "bite")) return Kind::Eat;
    // The first match wins, so a name holding two of the words, such as "WalkEat", reads as Eat
    // and never gets here.
    if (MotionContains(lower, "walk") || MotionContains(lower, "run") ||
        MotionContains(lower, "move"))
        return Kind::Walk;
    if (MotionContains(lower, "idle")) return Kind::Idle;
    return Kind::None;
}

glm::mat4 ProceduralMotion::Pose(Kind kind, float t) {
    constexpr float kTau = 2.f * std::numbers::pi_v<float>;
    if (!std::isfinite(t)) t = 0.f;
    // Keeps only the fraction of the cycle: 2.25 gives 0.25, and -0.25 gives 0.75.
    float phase = t - std::floor(t);
    glm::mat4 m(1.f);
    switch (kind) {
        case Kind::Walk: {
            // Two steps per cycle: a hop on each, with a slight sway.
            float hop = std::abs(std::sin(phase * kTau));
            m = glm::translate(m, glm::vec3(0.f, 0.08f * hop, 0.f));
            // The sway takes the signed sine where the hop takes its size, so the body leans one
            // way on the first hop and the other way on the second.
            m = glm::rotate(m, 0.06f * std::sin(phase * kTau), glm::vec3(0.f, 0.f, 1.f));
            break;
        }
        case Kind::Eat: {
            // A dip forward and a squash, twice a cycle: chewing.
            float chew = 0.5f - 0.5f * std::cos(phase * 2.f * kTau);
            // chew is 1 at phases 0.25 and 0.75 and 0 at 0 and 0.5, so the cycle ends as it began.
            // The scale is multiplied in last and so acts first, on the upright model.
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
            // Uses t and not phase: at t = 1 the phase would wrap to 0 and start the jolt again,
            // while decay reaches 0 there and stays 0.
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

void ProceduralMotion::PoseParts(std::vector<PosedPart>& posed) {
    posed.clear();
    Engine::Get().ForEachObject([&](GameObject* go) {
        const PartSwing* swing = go->GetComponent<PartSwing>();
        if (!swing || !swing->enabled()) return;
        for (Transform* t = go->transform()->parent(); t; t = t->parent()) {
            Animator* a = t->gameObject()->GetComponent<Animator>();
            // A disabled animator is passed over and the search goes on upwards; the nearest
            // enabled one decides.
            if (!a || !a->enabled()) continue;
            const bool walking = Classify(a->currentMotion()) == Kind::Walk;
            const float degrees = swing->AngleAt(a->normalizedTime(), walking);
            // Nothing turned means nothing to restore, so the part stays off the list. The return
            // ends this object's turn only.
            if (degrees == 0.f) return;
            Transform* part = go->transform();
            // The rest must be noted before the next statement overwrites it.
            posed.push_back({part, part->localRotation()});
            part->SetLocalRotation(part->localRotation() *
                                   Quaternion::AngleAxis(degrees, swing->axis));
            return;
        }
    });
}

void ProceduralMotion::RestoreParts(std::vector<PosedPart>& posed) {
    // Backwards, so a part listed twice ends on its first, true rest.
    for (auto it = posed.rbegin(); it != posed.rend(); ++it)
        it->part->SetLocalRotation(it->rest);
    posed.clear();
}
