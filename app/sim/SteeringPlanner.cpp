/*
 * Picks where to steer by playing candidate plans against the things ahead and keeping the one
 * worth most. Contacts turns distances into spans of time with a weight that fades with delay.
 * Play walks those spans in time order with a running stage and bar, and Choose compares the
 * resulting values. Plans that hold one offset are tried first, and plans with two offsets only if
 * the best so far still gets hurt. AxisToward turns a wanted offset into axis input.
 */
#include "app/sim/SteeringPlanner.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPlannerBarStep = 0.25f;  // one item or hurt moves the bar by a quarter
constexpr float kPlannerEatWorth = 1.f;
constexpr float kPlannerStageBonus = 0.5f;  // a full bar is worth a little more than its food
constexpr float kPlannerHurtWorth = 2.f;    // losing a quarter hurts more than eating one helps
constexpr float kPlannerGateWorth = 3.f;    // a whole stage at once
// Even halved for a distant contact this is 500, against 3 for a gate, so living outweighs food
// and gates.
constexpr float kPlannerDeathWorth = 1000.f;
constexpr float kPlannerMoveCost = 0.05f;    // per metre of sideways travel
constexpr float kPlannerStickiness = 0.02f;  // per metre away from the last choice
constexpr float kPlannerAxisGain = 2.f;      // axis per metre of gap
constexpr float kPlannerDeadBand = 0.02f;    // metres

// Switch times and spacing of the two-offset plans; coarse, as only their first leg is used.
constexpr float kPlannerSwitchTimes[] = {0.25f, 0.5f, 0.75f, 1.f, 1.5f, 2.f};
constexpr float kPlannerFirstStep = 0.1f;
constexpr float kPlannerThenStep = 0.2f;

}  // namespace

std::vector<SteeringPlanner::Contact> SteeringPlanner::Contacts(const SteeringSnapshot& s) const {
    // The floor keeps the divisions below finite when the insect stands still.
    const float forward = std::max(s.forwardSpeed, 0.1f);
    std::vector<Contact> contacts;
    contacts.reserve(s.things.size());
    for (const TrackThing& thing : s.things) {
        // From the insect's front meeting the near side to its back clearing the far side. A thing
        // 10 m ahead, with 0.5 m for half depth, front and back, spans 9 to 11 m, or 1.8 to 2.2 s
        // at 5 m/s.
        float first = thing.ahead - thing.halfDepth - s.front;
        float last = thing.ahead + thing.halfDepth + s.back;
        if (last < 0.f) continue;  // already behind the insect
        Contact c;
        c.start = std::max(first, 0.f) / forward;
        c.end = last / forward;
        if (c.start > horizonSeconds) continue;
        c.weight = std::exp(-c.start / std::max(timeConstant, 0.01f));
        // Points into the snapshot, which must outlive the contacts.
        c.thing = &thing;
        contacts.push_back(c);
    }
    // Play needs time order, since the stage and bar at one contact depend on those before it. The
    // stable sort keeps the snapshot's order for equal starts.
    std::stable_sort(contacts.begin(), contacts.end(),
                     [](const Contact& l, const Contact& r) { return l.start < r.start; });
    return contacts;
}

SteeringPlanner::Outcome SteeringPlanner::Play(const SteeringSnapshot& s,
                                               const std::vector<Contact>& contacts,
                                               const SteeringPlan& given) const {
    // A switch time of 0 or less means that the first leg is over, so only the second offset
    // counts.
    const SteeringPlan plan = given.switchAt > 0.f ? given : SteeringPlan::Hold(given.then);
    const float lo = std::min(s.minX, s.maxX), hi = std::max(s.minX, s.maxX);
    const float first = std::clamp(plan.first, lo, hi);
    const float then = std::clamp(plan.then, lo, hi);
    const float side = std::max(s.sideSpeed, 0.01f);
    auto approach = [side](float from, float to, float t) {
        // Sideways speed limits the move: from 0 towards 2 m at 4 m/s, 0.25 s gets to 1 m.
        float reach = side * t;
        return from + std::clamp(to - from, -reach, reach);
    };
    const bool switches = plan.switchAt > 0.f && plan.switchAt < horizonSeconds;
    // The second leg begins where the first really got to, which may be short of its target.
    const float atSwitch = switches ? approach(s.x, first, plan.switchAt) : first;
    auto offsetAt = [&](float t) {
        return !switches || t <= plan.switchAt ? approach(s.x, first, t)
                                               : approach(atSwitch, then, t - plan.switchAt);
    };

    Outcome out;
    out.value = -kPlannerMoveCost * std::fabs(first - s.x);
    if (switches) out.value -= kPlannerMoveCost * std::fabs(then - atSwitch);
    int stage = s.stage;
    float bar = std::clamp(s.bar, 0.f, 1.f);
    for (const Contact& c : contacts) {
        // Each leg is monotonic, so the offsets covered while the bodies overlap lie between
        // those at the overlap's ends and at the switch.
        float a = offsetAt(c.start), b = offsetAt(c.end);
        float near = std::min(a, b), far = std::max(a, b);
        if (switches && c.start < plan.switchAt && plan.switchAt < c.end) {
            near = std::min(near, atSwitch);
            far = std::max(far, atSwitch);
        }
        const TrackThing& thing = *c.thing;
        // Zero when the thing's centre lies within the offsets covered, otherwise the distance to
        // the nearest of them.
        const float gap = thing.lateral < near ? near - thing.lateral
                                               : (thing.lateral > far ? thing.lateral - far : 0.f);
        const float reach = thing.halfWidth + s.halfWidth;
        const bool reaches = gap < reach - itemReach;    // sure to touch
        const bool grazes = gap < reach + hazardMargin;  // may touch
        // In this switch continue is done with the thing, while break goes on to the shared harm
        // code below.
        switch (thing.kind) {
            case TrackThing::Kind::Gain:
                if (!reaches) continue;
                // The raised stage lets later items of that level count as food within the same
                // plan.
                ++stage;
                out.value += kPlannerGateWorth * c.weight;
                continue;
            case TrackThing::Kind::Loss:
                if (!grazes) continue;
                stage = std::max(0, stage - 1);
                out.value -= 2.f * kPlannerGateWorth * c.weight;
                out.hurt = true;
                continue;
            case TrackThing::Kind::Item:
                if (thing.level <= stage) {
                    if (!reaches) continue;
                    out.value += kPlannerEatWorth * c.weight;
                    bar = std::min(1.f, bar + kPlannerBarStep);
                    // Four items fill an empty bar; the small tolerance absorbs rounding in the
                    // sum.
                    if (bar >= 1.f - 1e-4f) {
                        ++stage;
                        bar = 0.f;
                        out.value += kPlannerStageBonus * c.weight;
                    }
                    continue;
                }
                break;  // too big: it hurts like a hurdle
            case TrackThing::Kind::Hazard:
            case TrackThing::Kind::Fatal:
                break;
        }
        if (!grazes) continue;
        out.hurt = true;
        bool dies = thing.kind == TrackThing::Kind::Fatal;
        if (!dies) {
            out.value -= kPlannerHurtWorth * c.weight;
            bar = std::max(0.f, bar - kPlannerBarStep);
            if (bar <= 1e-4f) {
                // An empty bar costs a stage and leaves the bar nearly full. At stage 2 with 0.25,
                // one hurt gives stage 1 with 0.99, and four more end in death. At stage 0 the bar
                // just stays empty.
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
            out.value -= kPlannerDeathWorth * (0.5f + 0.5f * c.weight);
            // Nothing after a death is counted, so food behind a fatal thing cannot make up for
            // it.
            break;
        }
    }
    return out;
}

SteeringPlan SteeringPlan::Aged(float seconds) const {
    // A switch 0.5 s away is 0.3 s away after 0.2 s; after 0.6 s only the second offset is left.
    if (switchAt - seconds <= 0.f) return Hold(then);
    return {first, switchAt - seconds, then};
}

float SteeringPlanner::Score(const SteeringSnapshot& s, const SteeringPlan& plan) const {
    return Play(s, Contacts(s), plan).value;
}

SteeringPlan SteeringPlanner::Choose(const SteeringSnapshot& s,
                                     const SteeringPlan& previous) const {
    const float lo = std::min(s.minX, s.maxX), hi = std::max(s.minX, s.maxX);
    if (hi - lo < 1e-4f) return SteeringPlan::Hold(lo);
    const std::vector<Contact> contacts = Contacts(s);
    auto grid = [&](float step, auto&& visit) {
        step = std::max(step, 0.01f);
        // Staying put is tried first, then the lane from lo to hi with the last point cut to hi.
        // From -1 to 1 in steps of 0.3 that is -1, -0.7 and so on to 0.8, then 1.
        visit(std::clamp(s.x, lo, hi));
        const int count = static_cast<int>(std::ceil((hi - lo) / step));
        for (int i = 0; i <= count; ++i)
            visit(std::min(lo + step * static_cast<float>(i), hi));
    };
    const SteeringPlan kept =
        previous.switchAt > 0.f ? previous : SteeringPlan::Hold(previous.then);
    const float keptHeading = kept.heading();

    // The kept plan starts as the best and pays no stickiness, so a newcomer must beat it by a
    // clear margin. This stops the insect from wavering between near-equal plans.
    SteeringPlan best = kept;
    Outcome keptOutcome = Play(s, contacts, kept);
    float bestValue = keptOutcome.value;
    bool bestHurt = keptOutcome.hurt;
    auto consider = [&](const SteeringPlan& plan) {
        Outcome o = Play(s, contacts, plan);
        float value = o.value - kPlannerStickiness * std::fabs(plan.first - keptHeading);
        if (value > bestValue + 1e-4f) {
            bestValue = value;
            best = plan;
            bestHurt = o.hurt;
        }
    };
    grid(candidateStep, [&](float x) { consider(SteeringPlan::Hold(x)); });
    // The two-offset search is far larger: a lane 2 m wide takes about 1,600 plays, so it runs
    // only when needed.
    if (!bestHurt) return best;
    grid(kPlannerFirstStep, [&](float x) {
        for (float switchAt : kPlannerSwitchTimes)
            grid(kPlannerThenStep, [&](float then) { consider({x, switchAt, then}); });
    });
    return best;
}

float SteeringPlanner::AxisToward(float x, float target, float limit) {
    float gap = target - x;
    // Gaps under 2 cm give no input, which avoids jitter around the target. A gap of 0.3 m asks
    // for 0.6, cut to the limit.
    if (std::fabs(gap) < kPlannerDeadBand) return 0.f;
    // The clamp needs ordered bounds, so the sign of limit is dropped.
    limit = std::fabs(limit);
    return std::clamp(gap * kPlannerAxisGain, -limit, limit);
}
