/*
 * Drives a follower along spline paths and checks its distance, position, facing and end events
 * through starting, pausing, bouncing, lapping, path swaps and path edits. Follower builds the
 * object, gives it a speed and a path and counts its end events in ends; Run then ticks the engine
 * in frames of fixed length. SetPath, SetDistance and path edits place the object at once, while
 * running and a direct write to the path field need a tick. The distance is the place on the path,
 * whereas travelled adds up the ground covered.
 */
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include <vector>

#include "SplineTestPaths.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"

namespace {

using namespace spline_test;
using EndSplineFollower = EndOfPathInstruction;

// Fifty of these frames make one second at normal time scale, so Run(50) covers as many units as
// the speed says.
constexpr float kFrameSplineFollower = 0.02f;

struct SplineFollowerTest : SplineFixture {
    // A 100-unit straight track along +X.
    SplinePath* Track() { return MakePath({{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}); }

    SplineFollower* Follower(SplinePath* path, float speed) {
        SplineFollower* f = GameObject::Create("Runner")->AddComponent<SplineFollower>();
        f->followSpeed = speed;
        f->SetPath(path);
        // Zeroed for each follower, because a test that loops over cases builds several of them on
        // the same fixture.
        ends = 0;
        f->OnEndReached += [this] { ++ends; };
        return f;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            Engine::Get().Tick(kFrameSplineFollower);
    }
    int ends = 0;
};

TEST_F(SplineFollowerTest, CoversSpeedTimesScaledTime) {
    struct Case {
        float timeScale;
        float expected;  // after 50 frames at 4 units/s
    };
    for (const Case& c : std::vector<Case>{{1.f, 4.f}, {0.5f, 2.f}, {2.f, 8.f}, {0.f, 0.f}}) {
        SCOPED_TRACE(c.timeScale);
        Engine::Reset();
        Time::timeScale = c.timeScale;
        SplineFollower* f = Follower(Track(), 4.f);
        f->StartFollowing();
        // One second of frame time at 4 units/s, multiplied by the time scale: 4, 2, 8 and 0
        // units.
        Run(50);
        EXPECT_NEAR(f->distance(), c.expected, 1e-3f);
        EXPECT_NEAR(f->travelled(), c.expected, 1e-3f);
        EXPECT_NEAR(f->percent(), c.expected / 100.f, 1e-5f);
        ExpectNear(f->transform()->position(), {c.expected, 0, 0}, 1e-3f);
        ExpectNear(f->transform()->forward(), Vector3::right(), 1e-4f);
    }
}

TEST_F(SplineFollowerTest, StandsStillUntilStartedAndCarriesOnAfterStop) {
    SplineFollower* f = Follower(Track(), 5.f);
    // Away from the track on every axis, so the check below passes only if SetPath moved the
    // object.
    f->transform()->SetPosition({7, 7, 7});
    f->startDistance = 10.f;
    // Follower already set this path when startDistance still had its default, so it is set again
    // with a reset to take up the 10.
    f->SetPath(f->path.get(), true);
    // Given a path, the idle follower already stands on it.
    ExpectNear(f->transform()->position(), {10, 0, 0}, 1e-3f);
    Run(10);
    EXPECT_FALSE(f->isFollowing());
    EXPECT_NEAR(f->distance(), 10.f, 1e-4f);

    f->StartFollowing();
    Run(50);
    f->Stop();
    Run(50);
    // 10 at the start plus one second at 5 units/s; the 50 frames after Stop add nothing.
    EXPECT_NEAR(f->distance(), 15.f, 1e-3f);
    f->StartFollowing();  // from where it stopped, not from the start
    Run(50);
    EXPECT_NEAR(f->distance(), 20.f, 1e-3f);

    // Unlike StartFollowing after a stop, this goes back to startDistance and clears the travelled
    // distance, and the follower is running afterwards.
    f->Restart();
    EXPECT_NEAR(f->distance(), 10.f, 1e-4f);
    EXPECT_EQ(f->travelled(), 0.f);
    EXPECT_TRUE(f->isFollowing());
}

TEST_F(SplineFollowerTest, PauseHoldsARunAndResumeContinuesIt) {
    SplineFollower* f = Follower(Track(), 5.f);
    f->StartFollowing();
    Run(50);
    f->Pause();
    const Vector3 held = f->transform()->position();
    Run(50);
    // A paused follower still counts as following, which is what sets Pause apart from Stop.
    EXPECT_TRUE(f->isFollowing());
    EXPECT_TRUE(f->isPaused());
    ExpectNear(f->transform()->position(), held, 1e-6f);
    EXPECT_NEAR(f->distance(), 5.f, 1e-3f);

    f->Resume();
    Run(50);
    EXPECT_NEAR(f->distance(), 10.f, 1e-3f);

    // A delayed pause holds after exactly that much game time.
    f->Pause(0.5f);
    // Half of this second is still run, 2.5 units at speed 5, and the other half is held: 10 + 2.5
    // = 12.5.
    Run(50);
    EXPECT_TRUE(f->isPaused());
    EXPECT_NEAR(f->distance(), 12.5f, 1e-3f);

    // Resume cancels a pause still waiting.
    f->Resume();
    f->Pause(0.5f);
    f->Resume();
    // With the waiting pause cancelled the whole second counts: 12.5 + 5 = 17.5.
    Run(50);
    EXPECT_NEAR(f->distance(), 17.5f, 1e-3f);
}

TEST_F(SplineFollowerTest, StopRuleHoldsAtTheEndAndTellsOnce) {
    SplineFollower* f = Follower(MakePath({{0, 0, 0}, {10, 0, 0}}), 5.f);
    f->StartFollowing();
    Run(150);  // three seconds: enough for 15 units
    // The end is reached after two seconds. The third must neither raise the event again nor add
    // to the travelled distance, which stays at 10 and not 15.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->isFollowing());
    EXPECT_NEAR(f->distance(), 10.f, 1e-4f);
    EXPECT_NEAR(f->travelled(), 10.f, 1e-3f);
    EXPECT_NEAR(f->percent(), 1.f, 1e-5f);
    ExpectNear(f->transform()->position(), {10, 0, 0}, 1e-3f);

    // Running backwards, the start is an end too.
    f->SetSpeed(-5.f);
    // Reaching the end had stopped the run, so the new speed needs a new start.
    f->StartFollowing();
    Run(150);
    EXPECT_EQ(ends, 2);
    EXPECT_NEAR(f->distance(), 0.f, 1e-4f);
}

TEST_F(SplineFollowerTest, LoopRuleLapsAndTellsEveryLap) {
    SplinePath* circle = MakePath(Circle(5.f, 24), true);
    // Measured on the path and not computed from the radius, since a curve through 24 points need
    // not be exactly as long as the circle.
    const float len = circle->length();
    // Half a length per second makes a lap last two seconds, so the events come at 2 s and 4 s.
    SplineFollower* f = Follower(circle, len / 2.f);
    f->endOfPathInstruction = EndSplineFollower::Loop;
    f->StartFollowing();
    Run(250);  // five seconds: two and a half laps
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(f->isFollowing());
    // The distance starts again with each lap, while travelled goes on to two and a half lengths.
    EXPECT_NEAR(f->distance(), len / 2.f, 0.01f);
    EXPECT_NEAR(f->travelled(), 2.5f * len, 0.02f);
    ExpectNear(f->transform()->position(), circle->GetPointAtDistance(len / 2.f), 1e-3f);
}

TEST_F(SplineFollowerTest, ReverseRuleBouncesAndFacesTheWayItRuns) {
    SplineFollower* f = Follower(MakePath({{0, 0, 0}, {10, 0, 0}}), 4.f);
    f->endOfPathInstruction = EndSplineFollower::Reverse;
    f->StartFollowing();
    Run(175);  // 14 units: out to 10 and 4 back
    EXPECT_EQ(ends, 1);
    // Facing follows the direction of movement: on the way back the object looks along -X although
    // the path itself runs along +X.
    EXPECT_EQ(f->direction(), -1);
    EXPECT_NEAR(f->distance(), 6.f, 1e-3f);
    ExpectNear(f->transform()->forward(), Vector3::left(), 1e-4f);

    Run(175);  // 6 more back to the start, 8 out again
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(f->direction(), 1);
    EXPECT_NEAR(f->distance(), 8.f, 1e-3f);
    // Both runs of 14 units count in full, whichever way they went.
    EXPECT_NEAR(f->travelled(), 28.f, 1e-2f);
    ExpectNear(f->transform()->forward(), Vector3::right(), 1e-4f);
}

TEST_F(SplineFollowerTest, OffsetShiftsInThePathsFrameAndRotationCanBeLeftAlone) {
    // Along +X the path's right is -Z.
    SplineFollower* f = Follower(Track(), 5.f);
    f->offset = {1.f, 0.5f};
    // Places the object without a tick, and it is this call that applies the offset written just
    // before: 1 to the right and 0.5 up.
    f->SetDistance(20.f);
    ExpectNear(f->transform()->position(), {20, 0.5f, -1}, 1e-3f);

    f->applyRotation = false;
    // The straight track would turn the object to face +X, so a yaw of 45 degrees lasts only if
    // SetDistance leaves the rotation alone.
    f->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    f->SetDistance(30.f);
    EXPECT_NEAR(f->transform()->eulerAngles().y, 45.f, 1e-3f);
}

TEST_F(SplineFollowerTest, PathSwapKeepsItsPlaceUnlessToldToReset) {
    SplinePath* main = Track();
    // Starts 20 units further back than the main track, so the same x has a distance greater by 20
    // here.
    SplinePath* side = MakePath({{-20, 0, 3}, {80, 0, 3}});
    SplineFollower* f = Follower(main, 5.f);
    f->startDistance = 1.f;
    f->SetDistance(30.f);

    f->SetPath(side, false);
    EXPECT_NEAR(f->distance(), 50.f, 1e-3f);  // x = 30 on the side path
    ExpectNear(f->transform()->position(), {30, 0, 3}, 1e-3f);

    // With a reset the place is not carried over; the follower goes to startDistance, which is 1.
    f->SetPath(main, true);
    EXPECT_NEAR(f->distance(), 1.f, 1e-4f);
    ExpectNear(f->transform()->position(), {1, 0, 0}, 1e-3f);

    // A direct write to the field is picked up at the next frame, keeping the place.
    f->path = side;
    // The follower was never started, so the tick adds no movement and only takes up the new path:
    // x = 1 is 21 units from its start.
    Run(1);
    EXPECT_NEAR(f->distance(), 21.f, 1e-3f);
}

TEST_F(SplineFollowerTest, EditingThePathReprojectsTheFollower) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    SplineFollower* f = Follower(path, 5.f);
    f->SetDistance(4.f);
    path->SetPoints({{-10, 0, 0}, {10, 0, 0}});
    // The follower keeps its place in the world at x = 4, which is 14 units from the new start at
    // -10. A run in progress is not needed for this.
    EXPECT_NEAR(f->distance(), 14.f, 1e-3f);
    ExpectNear(f->transform()->position(), {4, 0, 0}, 1e-3f);

    // After it swapped away, edits to the old path leave it alone.
    SplinePath* other = MakePath({{0, 0, 5}, {10, 0, 5}});
    f->SetPath(other, true);
    // Far from the follower, so a leftover subscription to the old path would show in the
    // distance.
    path->SetPoints({{100, 0, 0}, {110, 0, 0}});
    EXPECT_NEAR(f->distance(), 0.f, 1e-4f);
}

TEST_F(SplineFollowerTest, AutoStartRunsFromTheStartDistance) {
    SplinePath* path = Track();
    GameObject* go = GameObject::Create("Auto");
    // Kept inactive while the fields are filled in, so that the path, start distance and autoStart
    // are all set by the time the component comes to life.
    go->SetActive(false);
    auto* f = go->AddComponent<SplineFollower>();
    f->path = path;
    f->startDistance = 2.f;
    f->followSpeed = 10.f;
    f->autoStart = true;
    go->SetActive(true);
    Run(1);
    EXPECT_TRUE(f->isFollowing());
    EXPECT_NEAR(f->distance(), 2.f + 10.f * kFrameSplineFollower, 1e-4f);
}

TEST_F(SplineFollowerTest, SurvivesEmptyPointAndVanishedPaths) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
    };
    // Both paths have no length, so a share of the length cannot be computed by division and
    // percent must come out as 0.
    for (const Case& c : std::vector<Case>{{"no points", {}}, {"one point", {{2, 0, 0}}}}) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        SplinePath* path = MakePath(c.points, false, {0, 1, 0});
        SplineFollower* f = Follower(path, 5.f);
        f->StartFollowing();
        f->SetPercent(0.5f);
        Run(20);
        // Start and end coincide on such a path, yet a running follower must not raise the event
        // frame after frame.
        EXPECT_EQ(ends, 0);
        EXPECT_EQ(f->distance(), 0.f);
        EXPECT_EQ(f->percent(), 0.f);
        ExpectNear(f->transform()->position(), path->GetPointAtDistance(0.f), 1e-5f);
    }

    Engine::Reset();
    SplinePath* path = Track();
    SplineFollower* f = Follower(path, 5.f);
    f->StartFollowing();
    Run(10);
    Destroy(path->gameObject());
    Run(1);  // the path goes at the end of this frame
    EXPECT_FALSE(f->path);
    // Read after the path is gone, so the ten frames that follow are compared with the place where
    // the follower lost it.
    const float left = f->distance();
    Run(10);
    EXPECT_EQ(f->distance(), left);  // held where the path left it

    // Bad numbers are refused, the follower keeps its values.
    f->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    f->SetDistance(std::numeric_limits<float>::infinity());
    EXPECT_EQ(f->speed(), 5.f);
    EXPECT_EQ(f->distance(), left);
}

TEST_F(SplineFollowerTest, DisabledOrDestroyedFollowerStopsListening) {
    SplinePath* path = Track();
    SplineFollower* f = Follower(path, 5.f);
    f->StartFollowing();
    f->SetEnabled(false);
    Run(50);
    EXPECT_EQ(f->distance(), 0.f);

    Destroy(f->gameObject());
    Run(1);
    // Destroying the follower has to remove its handler from the path; one left behind would be
    // called by the SetPoints below for an object that no longer exists.
    EXPECT_EQ(path->OnPathChanged.Count(), 0u);
    path->SetPoints({{0, 0, 0}, {1, 0, 0}});  // nobody left to re-project
}

}  // namespace
