/*
 * Moves objects along spline paths and checks the distance covered, the position in a lane, the
 * rule at the path's end and the reaction to an edited, empty or missing path. Mover builds an
 * object with the component and Run ticks the engine. Movement happens in physics steps, and the
 * default tick of Run is one step long, so frames and steps match unless a test changes the tick
 * or the time scale.
 */
#include "engine/spline/PathMover.h"

#include <gtest/gtest.h>

#include <vector>

#include "SplineTestPaths.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"

namespace {

using namespace spline_test;
using EndPathMover = EndOfPathInstruction;

struct PathMoverTest : SplineFixture {
    // The fields are written directly and before the first tick. The path may be null, which the
    // last test relies on.
    PathMover* Mover(SplinePath* path, float speed) {
        PathMover* m = GameObject::Create("Runner")->AddComponent<PathMover>();
        m->path = path;
        m->currentSpeed = speed;
        return m;
    }
    void Run(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i)
            Engine::Get().Tick(dt);
    }
};

TEST_F(PathMoverTest, AdvancesEveryPhysicsStepInItsLane) {
    SplinePath* track = MakePath({{0, 0, 0}, {100, 0, 0}});
    PathMover* m = Mover(track, 10.f);
    m->laneOffset = 2.f;

    // Half a physics step of frame time moves nothing yet; the step itself moves a full step.
    Run(1, 0.01f);
    EXPECT_EQ(m->distanceTravelled, 0.f);
    Run(1, 0.01f);
    EXPECT_NEAR(m->distanceTravelled, 0.2f, 1e-5f);

    // With the step above this makes 50 steps of 0.2 units, or 10 units in all.
    Run(49);
    EXPECT_NEAR(m->distanceTravelled, 10.f, 1e-3f);
    ExpectNear(m->transform()->position(), {10, 0, -2}, 1e-3f);  // right of +X is -Z
    ExpectNear(m->transform()->forward(), Vector3::right(), 1e-4f);
    EXPECT_NEAR(m->percent(), 0.1f, 1e-5f);

    // The race speeds time up; a disabled mover holds.
    Time::timeScale = 1.45f;
    Run(100);
    // 100 frames of 0.02 s at scale 1.45 are 2.9 s, or 29 units at speed 10. The tolerance is a
    // little over one step of 0.2 units, as part of a step may still be unspent.
    EXPECT_NEAR(m->distanceTravelled, 10.f + 29.f, 0.25f);
    m->SetEnabled(false);
    const float held = m->distanceTravelled;
    Run(50);
    EXPECT_EQ(m->distanceTravelled, held);
}

TEST_F(PathMoverTest, EndRuleDecidesWhereTheCoveredDistanceStands) {
    struct Case {
        EndPathMover end;
        Vector3 expected;  // after 14 units on a 10-unit path
    };
    for (const Case& c : std::vector<Case>{{EndPathMover::Stop, {10, 0, 0}},
                                           {EndPathMover::Loop, {4, 0, 0}},
                                           {EndPathMover::Reverse, {6, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.end));
        Engine::Reset();
        PathMover* m = Mover(MakePath({{0, 0, 0}, {10, 0, 0}}), 14.f);
        m->endOfPathInstruction = c.end;
        // One second at 14 units/s overshoots the end by 4: Stop stays at 10, Loop goes on to 4
        // and Reverse comes back to 6.
        Run(50);
        EXPECT_NEAR(m->distanceTravelled, 14.f, 1e-3f);  // covered, not folded
        ExpectNear(m->transform()->position(), c.expected, 1e-3f);
    }
}

TEST_F(PathMoverTest, PathEditSetsTheDistanceToWhereTheRunnerStands) {
    SplinePath* path = MakePath({{0, 0, 0}, {20, 0, 0}});
    PathMover* m = Mover(path, 10.f);
    Run(25);  // 5 units
    // The runner stands at x = 5 and the new path begins at x = -10, hence 15. The distance is
    // corrected within this call, with no tick between.
    path->SetPoints({{-10, 0, 1}, {30, 0, 1}});
    EXPECT_NEAR(m->distanceTravelled, 15.f, 1e-3f);

    // A destroyed mover no longer listens.
    Destroy(m->gameObject());
    Run(1);
    EXPECT_EQ(path->OnPathChanged.Count(), 0u);
}

TEST_F(PathMoverTest, EmptyOrMissingPathIsHarmless) {
    PathMover* none = Mover(nullptr, 10.f);
    none->transform()->SetPosition({1, 2, 3});
    // A path without points still has a place, that of its own object, and the mover is put there;
    // with no path at all it stays where it was.
    PathMover* empty = Mover(MakePath({}, false, {0, 5, 0}), 10.f);
    Run(10);
    EXPECT_EQ(none->distanceTravelled, 0.f);
    ExpectNear(none->transform()->position(), {1, 2, 3}, 0.f);
    ExpectNear(empty->transform()->position(), {0, 5, 0}, 1e-5f);
    EXPECT_EQ(empty->percent(), 0.f);
}

}  // namespace
