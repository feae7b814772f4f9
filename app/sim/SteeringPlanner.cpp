#include "app/sim/SteeringPlanner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPlannerBarStep = 0.25f;  // one item or hurt moves the bar by a quarter
constexpr float kPlannerEatWorth = 1.f;
constexpr float kPlannerStageBonus = 0.5f;  // a full bar is worth a little more than its food
constexpr float kPlannerHurtWorth = 2.f;    // losing a quarter hurts more than eating one helps
constexpr float kPlannerGateWorth = 3.f;    // a whole stage at once
constexpr float kPlannerDeathWorth = 1000.f;
constexpr float kPlannerMoveCost = 0.05f;    // per metre of sideways travel
constexpr float kPlannerStickiness = 0.02f;  // per metre away from the last choice
constexpr float kPlannerAxisGain = 2.f;      // axis per metre of gap
constexpr float kPlannerDeadBand = 0.02f;    // metres

struct PlannerContact {
    float time = 0.f;
    const TrackThing* thing = nullptr;
    float gap = 0.f;    // closest sideways distance between the centres while they overlap
    float reach = 0.f;  // sum of the half widths
};

}  // namespace

float SteeringPlanner::Score(const SteeringSnapshot& s, float target) const {
    target = std::clamp(target, std::min(s.minX, s.maxX), std::max(s.minX, s.maxX));
    const float forward = std::max(s.forwardSpeed, 0.1f);
    const float side = std::max(s.sideSpeed, 0.01f);
    auto offsetAt = [&](float t) {
        float reach = side * t;
        return s.x + std::clamp(target - s.x, -reach, reach);
    };

    std::vector<PlannerContact> contacts;
    contacts.reserve(s.things.size());
    for (const TrackThing& thing : s.things) {
        float first = thing.ahead - thing.halfDepth - s.front;
        float last = thing.ahead + thing.halfDepth + s.back;
        if (last < 0.f) continue;  // already behind the insect
        float t0 = std::max(first, 0.f) / forward;
        float t1 = last / forward;
        if (t0 > horizonSeconds) continue;
        // The slide is monotonic, so the closest approach over the overlap lies between the
        // offsets at its two ends.
        float a = offsetAt(t0), b = offsetAt(t1);
        float lo = std::min(a, b), hi = std::max(a, b);
        float gap = thing.lateral < lo ? lo - thing.lateral
                                       : (thing.lateral > hi ? thing.lateral - hi : 0.f);
        contacts.push_back({t0, &thing, gap, thing.halfWidth + s.halfWidth});
    }
    std::stable_sort(
        contacts.begin(), contacts.end(),
        [](const PlannerContact& l, const PlannerContact& r) { return l.time < r.time; });

    int stage = s.stage;
    float bar = std::clamp(s.bar, 0.f, 1.f);
    float score = -kPlannerMoveCost * std::fabs(target - s.x);
    for (const PlannerContact& c : contacts) {
        const float weight = std::exp(-c.time / std::max(timeConstant, 0.01f));
        const TrackThing& thing = *c.thing;
        if (thing.kind == TrackThing::Kind::Gain) {
            if (c.gap >= c.reach - itemReach) continue;
            ++stage;
            score += kPlannerGateWorth * weight;
            continue;
        }
        if (thing.kind == TrackThing::Kind::Loss) {
            if (c.gap >= c.reach + hazardMargin) continue;
            stage = std::max(0, stage - 1);
            score -= kPlannerGateWorth * 2.f * weight;
            continue;
        }
        const bool edible = thing.kind == TrackThing::Kind::Item && thing.level <= stage;
        if (edible) {
            if (c.gap >= c.reach - itemReach) continue;
            score += kPlannerEatWorth * weight;
            bar = std::min(1.f, bar + kPlannerBarStep);
            if (bar >= 1.f - 1e-4f) {
                ++stage;
                bar = 0.f;
                score += kPlannerStageBonus * weight;
            }
            continue;
        }
        if (c.gap >= c.reach + hazardMargin) continue;
        bool dies = thing.kind == TrackThing::Kind::Fatal;
        if (!dies) {
            score -= kPlannerHurtWorth * weight;
            bar = std::max(0.f, bar - kPlannerBarStep);
            if (bar <= 1e-4f) {
                if (stage >= 2) {
                    --stage;
                    bar = 0.99f;
                } else if (stage == 1) {
                    dies = true;
                }
            }
        }
        if (dies) {
            // A death far ahead may still be dodged later; a near one may not.
            score -= kPlannerDeathWorth * (0.5f + 0.5f * weight);
            break;
        }
    }
    return score;
}

float SteeringPlanner::Choose(const SteeringSnapshot& s, float previousTarget) const {
    const float lo = std::min(s.minX, s.maxX), hi = std::max(s.minX, s.maxX);
    if (hi - lo < 1e-4f) return lo;
    const float step = std::max(candidateStep, 0.01f);
    float best = std::clamp(s.x, lo, hi);
    float bestValue = Score(s, best) - kPlannerStickiness * std::fabs(best - previousTarget);
    const int count = static_cast<int>(std::ceil((hi - lo) / step));
    for (int i = 0; i <= count; ++i) {
        float x = std::min(lo + step * static_cast<float>(i), hi);
        float value = Score(s, x) - kPlannerStickiness * std::fabs(x - previousTarget);
        if (value > bestValue) {
            bestValue = value;
            best = x;
        }
    }
    return best;
}

float SteeringPlanner::AxisToward(float x, float target, float limit) {
    float gap = target - x;
    if (std::fabs(gap) < kPlannerDeadBand) return 0.f;
    limit = std::fabs(limit);
    return std::clamp(gap * kPlannerAxisGain, -limit, limit);
}
