#pragma once
// The autoplay bot's steering choice: which sideways offset to head for, given what lies ahead
// on the track. Pure arithmetic on a snapshot of the track, so it is tested without a scene.
//
// A plan is played forward in time: the insect slides towards a first offset at the side speed
// it can count on while the track carries it on, and from a switch time on towards a second
// one. Every item or hazard its body would touch on the way is applied in order to a copy of
// the stage and the eating bar (so an item that only becomes edible after the food before it
// still counts as food). Near contacts weigh more than far ones. Plans that hold one offset are
// tried first; only when the best of them still gets hurt are the two-offset plans searched,
// which find ways like "eat this, then slip past the blade behind it". The choice is remade
// every frame, so only the first leg of a plan is ever followed.

#include <vector>

struct TrackThing {
    enum class Kind {
        Item,    // food or a creature: eaten at `level` or above, hurts below it
        Hazard,  // takes a quarter of the bar
        Fatal,   // fails the level at once
        Gain,    // a gate or offer that raises the stage
        Loss,    // a gate that lowers it
    };
    Kind kind = Kind::Item;
    float ahead = 0.f;    // metres along the path from the insect's origin to the thing's centre
    float lateral = 0.f;  // metres to the path's right
    float halfWidth = 0.5f;
    float halfDepth = 0.5f;
    int level = 1;
};

struct SteeringSnapshot {
    float x = 0.f;  // the insect's offset to the path's right
    float minX = -1.f, maxX = 1.f;
    float forwardSpeed = 8.f;  // metres per second along the path
    float sideSpeed = 3.f;     // metres per second sideways the bot can count on
    float halfWidth = 0.45f;   // the insect's half width
    float front = 0.5f;        // the insect's body ahead of its origin, metres
    float back = 1.7f;         // and behind it
    int stage = 1;
    float bar = 0.f;
    std::vector<TrackThing> things;
};

// Head for `first`; from `switchAt` seconds on, for `then`.
struct SteeringPlan {
    float first = 0.f;
    float switchAt = 1e9f;
    float then = 0.f;

    static SteeringPlan Hold(float x) { return {x, 1e9f, x}; }
    // Where to head at this moment.
    float heading() const { return switchAt > 0.f ? first : then; }
    // The same plan `seconds` later: a plan is kept to, not re-timed every frame, or a far
    // switch would never come.
    SteeringPlan Aged(float seconds) const;
};

class SteeringPlanner {
public:
    float horizonSeconds = 3.5f;
    float candidateStep = 0.05f;  // metres between candidate offsets
    float itemReach = 0.15f;      // how far inside an item's edge the body must come
    float hazardMargin = 0.2f;    // how far outside a hazard's edge the body must stay
    float timeConstant = 1.5f;    // seconds over which an event's weight falls to 1/e

    // The plan to follow from now. `previous` (aged to now) is kept unless another is better,
    // and near-ties go to plans heading where it heads, so the finger does not dither.
    SteeringPlan Choose(const SteeringSnapshot& s, const SteeringPlan& previous) const;

    // What following a plan is worth: food eaten counts up, hurts down, a death outweighs
    // everything. Exposed for tests.
    float Score(const SteeringSnapshot& s, const SteeringPlan& plan) const;
    float Score(const SteeringSnapshot& s, float target) const {
        return Score(s, SteeringPlan::Hold(target));
    }

    // Sideways axis in [-limit, limit] that closes the gap from x to target without overshoot.
    static float AxisToward(float x, float target, float limit);

private:
    struct Contact {
        float start = 0.f, end = 0.f;  // seconds from now while the bodies overlap lengthwise
        float weight = 1.f;
        const TrackThing* thing = nullptr;
    };
    struct Outcome {
        float value = 0.f;
        bool hurt = false;  // lost bar, a stage or the level on the way
    };

    std::vector<Contact> Contacts(const SteeringSnapshot& s) const;
    Outcome Play(const SteeringSnapshot& s, const std::vector<Contact>& contacts,
                 const SteeringPlan& given) const;
};
