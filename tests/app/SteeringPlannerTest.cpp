#include <gtest/gtest.h>

#include <cmath>

#include "app/sim/SteeringPlanner.h"

namespace {

// A straight stretch at the game's first speed, insect centred, limits as on the track.
SteeringSnapshot PlannerTrack(int stage, float bar) {
    SteeringSnapshot s;
    s.x = 0.f;
    s.minX = -2.5f;
    s.maxX = 1.8f;
    s.forwardSpeed = 8.f;
    s.sideSpeed = 3.f;
    s.halfWidth = 0.45f;
    s.front = 0.5f;
    s.back = 1.7f;
    s.stage = stage;
    s.bar = bar;
    return s;
}

TrackThing PlannerThing(TrackThing::Kind kind, float ahead, float lateral, int level = 1,
                        float halfWidth = 0.6f) {
    TrackThing t;
    t.kind = kind;
    t.ahead = ahead;
    t.lateral = lateral;
    t.level = level;
    t.halfWidth = halfWidth;
    t.halfDepth = 0.6f;
    return t;
}

bool PlannerTouches(const SteeringSnapshot& s, float x, const TrackThing& t, float slack) {
    return std::fabs(x - t.lateral) < t.halfWidth + s.halfWidth + slack;
}

using PlannerKind = TrackThing::Kind;

TEST(SteeringPlannerTest, HeadsForFoodItCanEatAndAwayFromWhatHurts) {
    struct Case {
        const char* name;
        TrackThing thing;
        int stage;
        bool wantContact;
    };
    const Case cases[] = {
        {"food of its own level", PlannerThing(PlannerKind::Item, 12.f, 1.5f, 2), 2, true},
        {"food below its level", PlannerThing(PlannerKind::Item, 12.f, -1.8f, 1), 3, true},
        {"a bigger creature in its lane", PlannerThing(PlannerKind::Item, 12.f, 0.f, 4), 3, false},
        {"a hurdle in its lane", PlannerThing(PlannerKind::Hazard, 12.f, 0.2f, 0, 1.1f), 3, false},
        {"a fatal blade in its lane", PlannerThing(PlannerKind::Fatal, 12.f, -0.3f, 0, 1.f), 3,
         false},
        {"a raising gate", PlannerThing(PlannerKind::Gain, 12.f, -1.6f, 0, 0.8f), 3, true},
        {"a lowering gate in its lane", PlannerThing(PlannerKind::Loss, 12.f, 0.1f, 0, 0.8f), 3,
         false},
    };
    SteeringPlanner planner;
    for (const Case& c : cases) {
        SteeringSnapshot s = PlannerTrack(c.stage, 0.25f);
        s.things = {c.thing};
        float x = planner.Choose(s, SteeringPlan::Hold(0.f)).heading();
        EXPECT_GE(x, s.minX) << c.name;
        EXPECT_LE(x, s.maxX) << c.name;
        if (c.wantContact) {
            EXPECT_TRUE(PlannerTouches(s, x, c.thing, -planner.itemReach)) << c.name << ": " << x;
        } else {
            EXPECT_FALSE(PlannerTouches(s, x, c.thing, planner.hazardMargin))
                << c.name << ": " << x;
        }
    }
}

// Food first makes the creature behind it edible: the run of both is worth taking. Without
// that food the same creature would hurt, and at stage 1 with an empty bar it would kill.
TEST(SteeringPlannerTest, CountsTheStageGainedOnTheWay) {
    SteeringPlanner planner;
    SteeringSnapshot s = PlannerTrack(1, 0.75f);
    TrackThing food = PlannerThing(PlannerKind::Item, 6.f, 1.2f, 1);
    TrackThing creature = PlannerThing(PlannerKind::Item, 14.f, 1.2f, 2);
    s.things = {food, creature};
    EXPECT_GT(planner.Score(s, 1.2f), planner.Score(s, -1.5f));
    EXPECT_TRUE(
        PlannerTouches(s, planner.Choose(s, SteeringPlan::Hold(0.f)).heading(), creature, 0.f));

    s.things = {creature};
    s.bar = 0.f;
    EXPECT_LT(planner.Score(s, 1.2f), -100.f);  // the bar empties at stage 1
    EXPECT_FALSE(PlannerTouches(s, planner.Choose(s, SteeringPlan::Hold(0.f)).heading(), creature,
                                planner.hazardMargin));
}

TEST(SteeringPlannerTest, FoodBehindAHurdleIsNotWorthTheHurt) {
    SteeringPlanner planner;
    SteeringSnapshot s = PlannerTrack(2, 0.5f);
    TrackThing hurdle = PlannerThing(PlannerKind::Hazard, 8.f, 1.f, 0, 1.1f);
    s.things = {hurdle, PlannerThing(PlannerKind::Item, 9.f, 1.f, 1)};
    float x = planner.Choose(s, SteeringPlan::Hold(0.f)).heading();
    EXPECT_FALSE(PlannerTouches(s, x, hurdle, 0.f)) << x;
}

// Staying put would hit the blade ahead, heading right at once runs into the spikes beside
// the insect: the way through is to hold, then slip right once the spikes are passed.
TEST(SteeringPlannerTest, HoldsThenSlipsPastWhatComesAfter) {
    SteeringPlanner planner;
    SteeringSnapshot s = PlannerTrack(8, 0.25f);
    s.x = -1.f;
    TrackThing spikes = PlannerThing(PlannerKind::Hazard, 3.4f, 1.45f, 0, 1.49f);
    TrackThing blade = PlannerThing(PlannerKind::Fatal, 13.9f, -2.05f, 0, 1.03f);
    s.things = {spikes, blade};
    EXPECT_LT(planner.Score(s, s.x), -100.f);
    EXPECT_LT(planner.Score(s, 0.3f), 0.f);

    SteeringPlan plan = planner.Choose(s, SteeringPlan::Hold(s.x));
    EXPECT_GT(planner.Score(s, plan), -0.5f);
    EXPECT_FALSE(PlannerTouches(s, plan.heading(), spikes, 0.f)) << plan.heading();
    EXPECT_LT(plan.switchAt, 3.f);
    EXPECT_FALSE(PlannerTouches(s, plan.then, blade, planner.hazardMargin)) << plan.then;

    // Kept to, not re-timed: past its switch the plan heads for its second offset.
    SteeringPlan later = plan.Aged(plan.switchAt + 0.1f);
    EXPECT_FLOAT_EQ(later.heading(), plan.then);
    EXPECT_FLOAT_EQ(plan.Aged(plan.switchAt * 0.5f).heading(), plan.first);
}

TEST(SteeringPlannerTest, IgnoresWhatItCannotReachOrHasPassed) {
    SteeringPlanner planner;
    SteeringSnapshot s = PlannerTrack(2, 0.5f);
    s.things = {
        PlannerThing(PlannerKind::Item, 0.5f, -2.5f, 1),  // too close to slide over to in time
        PlannerThing(PlannerKind::Hazard, -4.f, 0.f, 0),  // behind the body already
        PlannerThing(PlannerKind::Item, 80.f, -2.f, 1),   // beyond the horizon
    };
    EXPECT_NEAR(planner.Choose(s, SteeringPlan::Hold(0.f)).heading(), 0.f, 1e-4f);
}

TEST(SteeringPlannerTest, PinnedLimitsLeaveNoChoice) {
    SteeringPlanner planner;
    SteeringSnapshot s = PlannerTrack(2, 0.5f);
    s.minX = s.maxX = 0.f;
    s.things = {PlannerThing(PlannerKind::Item, 10.f, 1.5f, 1)};
    EXPECT_EQ(planner.Choose(s, SteeringPlan::Hold(1.f)).heading(), 0.f);
}

TEST(SteeringPlannerTest, AxisClosesTheGapWithoutOvershoot) {
    struct Case {
        float x, target, limit, axis;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.6f, 0.6f},                             // far: full lead
        {0.f, -1.f, 0.6f, -0.6f}, {0.f, 0.1f, 0.6f, 0.2f},  // near: in proportion
        {0.5f, 0.51f, 0.6f, 0.f},                           // close enough: let go
        {0.f, 2.f, -0.5f, 0.5f},                            // a negative limit is a magnitude
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SteeringPlanner::AxisToward(c.x, c.target, c.limit), c.axis, 1e-5f)
            << c.x << " -> " << c.target;
    }
}

}  // namespace
