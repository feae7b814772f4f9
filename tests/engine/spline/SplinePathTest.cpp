/*
 * Checks that a SplinePath answers every query by distance travelled along the curve, in world
 * units, and not by curve parameter. Each test builds its path through MakePath, which places the
 * object, sets the closed flag and then the points, and compares the answers with shapes whose
 * numbers can be worked out by hand. Edits go through the path's own setters and are watched with
 * an OnPathChanged handler. Moving, turning or scaling the Transform is no edit: it changes the
 * answers but raises nothing.
 */
#include "engine/spline/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "SplineTestPaths.h"
#include "engine/core/Debug.h"

namespace {

using namespace spline_test;
using EndSplinePath = EndOfPathInstruction;

constexpr float kPi = std::numbers::pi_v<float>;

// SetUp is inherited and registers the spline types before a test can add a SplinePath. An
// override here has to call the base version first, because MakePath adds the component straight
// away.
struct SplinePathTest : SplineFixture {};

// Uneven spacing on purpose: a curve parameter would not advance evenly across it.
TEST_F(SplinePathTest, StraightLineAnswersByArcLengthInWorldSpace) {
    const Vector3 origin(5.f, 0.f, 2.f);
    // The spans are 1, 3 and 6 long, so a third of the curve parameter would land on x = 1 and not
    // on 3.33. The offset origin shows up in points but must leave distances and directions alone.
    SplinePath* path = MakePath(
        {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {10.f, 0.f, 0.f}}, false, origin);
    EXPECT_NEAR(path->length(), 10.f, 1e-3f);

    struct Case {
        float distance;
        float expectedX;  // along the line from its start; ends clamp on an open path
    };
    for (const Case& c : std::vector<Case>{{0.f, 0.f},
                                           {0.5f, 0.5f},
                                           {2.5f, 2.5f},
                                           {7.f, 7.f},
                                           {10.f, 10.f},
                                           {-3.f, 0.f},
                                           {15.f, 10.f}}) {
        SCOPED_TRACE(c.distance);
        ExpectNear(path->GetPointAtDistance(c.distance), origin + Vector3(c.expectedX, 0, 0),
                   2e-3f);
        // The two clamped cases, -3 and 15, run through here as well: past an end the direction is
        // still that of the line, not zero.
        ExpectNear(path->GetDirectionAtDistance(c.distance), Vector3::right(), 1e-3f);
        Quaternion r = path->GetRotationAtDistance(c.distance);
        // Forward is turned onto the direction of travel, which is +X here, while up stays up.
        // Checking both axes pins the whole rotation, since forward alone would leave any roll
        // undetected.
        ExpectNear(r * Vector3::forward(), Vector3::right(), 1e-3f);
        ExpectNear(r * Vector3::up(), Vector3::up(), 1e-3f);
    }
}

TEST_F(SplinePathTest, CircleStaysOnItsRadiusWithTangentForwardAndNoRoll) {
    const Vector3 center(0.f, 1.f, 0.f);
    SplinePath* path = MakePath(Circle(5.f, 24), true, center);
    // The curve only passes through 24 points of the circle, so the length is allowed to be off by
    // 1% of the circumference, about 0.31 on 31.4.
    EXPECT_NEAR(path->length(), 2.f * kPi * 5.f, 0.01f * 2.f * kPi * 5.f);

    const float len = path->length();
    for (int i = 0; i < 40; ++i) {
        float d = len * static_cast<float>(i) / 40.f;
        SCOPED_TRACE(d);
        Vector3 p = path->GetPointAtDistance(d);
        Vector3 radial = Vector3(p - center);
        EXPECT_NEAR(radial.magnitude(), 5.f, 0.02f);
        EXPECT_NEAR(p.y, center.y, 1e-4f);

        Vector3 dir = path->GetDirectionAtDistance(d);
        // On a circle the tangent is perpendicular to the radius, so this dot product is near
        // zero. It would be so for a tangent pointing backwards too, which is why the next check
        // looks at the sign of travel.
        EXPECT_NEAR(Vector3::Dot(dir, radial.normalized()), 0.f, 0.02f);
        // Forward follows the order of the points.
        Vector3 ahead = path->GetPointAtDistance(d + 0.1f);
        EXPECT_GT(Vector3::Dot(dir, Vector3(ahead - p)), 0.f);

        Quaternion r = path->GetRotationAtDistance(d);
        ExpectNear(r * Vector3::forward(), dir, 1e-3f);
        ExpectNear(r * Vector3::up(), Vector3::up(), 1e-3f);
    }
}

TEST_F(SplinePathTest, SquarePassesThroughEveryCornerAtEqualDistances) {
    const std::vector<Vector3> corners = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    SplinePath* path = MakePath(corners, true);
    const float len = path->length();
    // Through the corners, rounded between them: longer than the square, shorter than a
    // circle drawn round it.
    EXPECT_GT(len, 40.f);
    // The circle through the corners of a square of side 10 has a diameter of 10 times the square
    // root of 2, so the limit is about 44.4.
    EXPECT_LT(len, kPi * 10.f * std::sqrt(2.f));

    for (size_t k = 0; k < corners.size(); ++k) {
        SCOPED_TRACE(k);
        // The closed square is symmetric, so its four spans are equally long and corner k lies at
        // k quarters of the length. This holds only while the corners form a regular shape.
        ExpectNear(path->GetPointAtDistance(len * static_cast<float>(k) / 4.f), corners[k], 0.01f);
        // For corner 0 the expected answer is 0. The seam could also be read as the full length,
        // but a closed path reports it as distance zero.
        EXPECT_NEAR(path->GetClosestDistanceAlongPath(corners[k]),
                    len * static_cast<float>(k) / 4.f, 0.01f);
    }
}

TEST_F(SplinePathTest, EqualDistanceStepsAreEqualStepsInTheWorld) {
    const std::vector<Vector3> pts = {{0, 0, 0}, {1, 0, 3},  {2, 0, 3.5f},
                                      {8, 2, 0}, {9, 0, -4}, {20, 0, -4}};
    // Spans of very different length and sharp turns make the curve's speed vary strongly, which
    // is what the distance table has to even out.
    SplinePath* path = MakePath(pts);
    for (const Vector3& p : pts) {
        ExpectNear(path->GetClosestPointOnPath(p), p, 1e-3f);  // passes through every point
    }

    const float len = path->length();
    const int steps = 200;
    const float step = len / steps;
    float chordSum = 0.f;
    for (int i = 0; i < steps; ++i) {
        float chord = Vector3::Distance(path->GetPointAtDistance(step * static_cast<float>(i)),
                                        path->GetPointAtDistance(step * static_cast<float>(i + 1)));
        // A chord is never longer than the arc it cuts, so small shortfalls in bends are expected.
        // The 1% margin covers them but not steps that bunch up or stretch with the curve
        // parameter.
        EXPECT_NEAR(chord, step, 0.01f * step) << "step " << i;
        chordSum += chord;
    }
    EXPECT_NEAR(chordSum, len, 0.002f * len);
}

TEST_F(SplinePathTest, ClosestDistanceOnOffAndBeyondAnOpenPath) {
    // The path lies at z = 1 and runs along X from 0, so a distance along it is also the world x
    // of the point there. One expected number therefore serves both checks below.
    SplinePath* path = MakePath({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, false, Vector3(0, 0, 1));
    struct Case {
        const char* what;
        Vector3 point;
        float expected;
    };
    for (const Case& c : std::vector<Case>{
             {"on the path", {3, 0, 1}, 3.f},
             {"off to the side", {7, 2, -3}, 7.f},
             {"before the start", {-5, 1, 1}, 0.f},
             {"beyond the end", {15, 0, 4}, 10.f},
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(path->GetClosestDistanceAlongPath(c.point), c.expected, 2e-3f);
        ExpectNear(path->GetClosestPointOnPath(c.point), Vector3(c.expected, 0, 1), 2e-3f);
    }
}

// Many chunks, so the search must not prune away the true nearest span.
TEST_F(SplinePathTest, ClosestDistanceFindsTheNearerOfTwoPassesOnALongPath) {
    // A hairpin: out along z = 0 and back along z = 4.
    std::vector<Vector3> pts;
    for (int i = 0; i <= 50; ++i)
        pts.emplace_back(static_cast<float>(i), 0.f, 0.f);
    for (int i = 50; i >= 0; --i)
        pts.emplace_back(static_cast<float>(i), 0.f, 4.f);
    // The 102 points make 101 spans. The two legs lie only 4 apart, yet their distances along the
    // path differ widely.
    SplinePath* path = MakePath(pts);
    // This point is 0.5 from the outward leg and 3.5 from the return leg; the next one is the
    // other way round. A search that settled on the first good candidate would get one of them
    // wrong.
    const float out = path->GetClosestDistanceAlongPath({20, 0, 0.5f});
    const float back = path->GetClosestDistanceAlongPath({20, 0, 3.5f});
    ExpectNear(path->GetPointAtDistance(out), {20, 0, 0}, 0.01f);
    ExpectNear(path->GetPointAtDistance(back), {20, 0, 4}, 0.01f);
    EXPECT_NEAR(out, 20.f, 0.01f);
    // The return leg's exact distance depends on how the turn is rounded, so only the half is
    // checked: x = 20 on the way back comes after about 50 out, the turn and 30 more.
    EXPECT_GT(back, path->length() / 2.f);
}

TEST_F(SplinePathTest, ClosedPathWrapsBothWaysAndItsSeamIsDistanceZero) {
    SplinePath* path = MakePath(Circle(4.f, 16), true);
    const float len = path->length();
    for (float x : {0.f, 1.f, 3.7f, 12.f}) {
        SCOPED_TRACE(x);
        ExpectNear(path->GetPointAtDistance(len + x), path->GetPointAtDistance(x), 1e-3f);
        ExpectNear(path->GetPointAtDistance(-x), path->GetPointAtDistance(len - x), 1e-3f);
        // Whole laps drop out: three laps plus 3.7 is the same place as 3.7. The wider tolerance
        // leaves room for float error in the larger distance.
        ExpectNear(path->GetPointAtDistance(3.f * len + x), path->GetPointAtDistance(x), 2e-3f);
    }
    // Circle starts at angle 0, so its first point, and with it the seam, is at (4, 0, 0).
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({4, 0, 0}), 0.f, 1e-3f);
    // Just before the seam reads as nearly a whole lap, not as a small distance.
    Vector3 beforeSeam = path->GetPointAtDistance(len - 0.5f);
    EXPECT_NEAR(path->GetClosestDistanceAlongPath(beforeSeam), len - 0.5f, 0.01f);
}

TEST_F(SplinePathTest, EndRulesFoldDistancesIntoThePath) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    struct Case {
        EndSplinePath end;
        float distance;
        float expected;
        bool returning;
    };
    // On a path of length 10, Loop takes 35 to 5 and -2 to 8. Reverse repeats every 20: 13 is 3
    // into the way back and gives 7, 23 is 3 into a new way out, and -3 mirrors to 3 and counts as
    // returning. NaN and infinity map to 0.
    for (const Case& c : std::vector<Case>{
             {EndSplinePath::Stop, 12.f, 10.f, false},
             {EndSplinePath::Stop, -2.f, 0.f, false},
             {EndSplinePath::Loop, 12.f, 2.f, false},
             {EndSplinePath::Loop, -2.f, 8.f, false},
             {EndSplinePath::Loop, 35.f, 5.f, false},
             {EndSplinePath::Reverse, 4.f, 4.f, false},
             {EndSplinePath::Reverse, 13.f, 7.f, true},
             {EndSplinePath::Reverse, 23.f, 3.f, false},
             {EndSplinePath::Reverse, -3.f, 3.f, true},
             {EndSplinePath::Stop, std::numeric_limits<float>::quiet_NaN(), 0.f, false},
             {EndSplinePath::Loop, std::numeric_limits<float>::infinity(), 0.f, false},
         }) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.end) << " " << c.distance);
        // Starts out as the opposite of the expected flag, so the check below fails if MapDistance
        // leaves it unwritten.
        bool returning = !c.returning;
        EXPECT_NEAR(path->MapDistance(c.distance, c.end, &returning), c.expected, 1e-3f);
        EXPECT_EQ(returning, c.returning);
        // GetPointAtDistance has to apply the same folding as MapDistance. The path runs along X
        // from the origin, so the point's x is the mapped distance.
        EXPECT_NEAR(path->GetPointAtDistance(c.distance, c.end).x, c.expected, 1e-3f);
    }
}

TEST_F(SplinePathTest, EditsRebuildTheTableBeforeNotifying) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    int raised = 0;
    float lengthSeen = -1.f;
    // The handler reads the length during the notification itself. If the event were raised before
    // the table was rebuilt, it would see the length from before the edit.
    path->OnPathChanged += [&] {
        ++raised;
        lengthSeen = path->length();
    };

    path->SetPoints({{0, 0, 0}, {20, 0, 0}});
    EXPECT_EQ(raised, 1);
    EXPECT_NEAR(lengthSeen, 20.f, 1e-3f);

    path->AddPoint({20, 0, 5});
    EXPECT_EQ(raised, 2);
    // The straight legs add up to 20 + 5. The curve rounds the corner and comes out slightly
    // different, hence the wide tolerance.
    EXPECT_NEAR(lengthSeen, 25.f, 0.5f);
    ExpectNear(path->GetPointAtDistance(path->length()), {20, 0, 5}, 1e-3f);

    path->SetPoint(2, {20, 0, 10});
    // Leaves (20, 0, 0) and (20, 0, 10), a straight span of 10. Together with SetPoint this brings
    // the count from 2 to 4, one notification per edit.
    path->RemovePoint(0);
    EXPECT_EQ(raised, 4);
    EXPECT_NEAR(path->length(), 10.f, 1e-3f);

    path->SetClosed(false);  // unchanged: nothing to tell
    path->SetResolution(path->resolution());
    EXPECT_EQ(raised, 4);
}

TEST_F(SplinePathTest, BadEditsAreRefusedAndKeepThePath) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    int raised = 0;
    path->OnPathChanged += [&] { ++raised; };
    // Empties the record first, so that the count below covers the refused edits alone.
    Debug::ClearRecorded();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad point refuses the whole list; the good one is not kept. The calls after it try an
    // index past the end, an infinite coordinate, a negative index, and index 2 where the last
    // valid one is 1.
    path->SetPoints({{0, 0, 0}, {nan, 0, 0}});
    path->SetPoint(5, {1, 1, 1});
    path->SetPoint(1, {0, std::numeric_limits<float>::infinity(), 0});
    path->InsertPoint(-1, {1, 1, 1});
    path->RemovePoint(2);

    EXPECT_EQ(raised, 0);
    EXPECT_EQ(path->points(), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}}));
    EXPECT_NEAR(path->length(), 10.f, 1e-3f);
    // One recorded message for each of the five refused edits, so none of them fails silently.
    EXPECT_EQ(Debug::Recorded().size(), 5u);

    // Resolution out of range is clamped, not refused.
    path->SetResolution(0);
    EXPECT_EQ(path->resolution(), 1);
    path->SetResolution(100000);
    EXPECT_EQ(path->resolution(), SplinePath::kMaxResolution);
}

TEST_F(SplinePathTest, PathsWithoutASpanAnswerSafely) {
    const Vector3 at(3, 2, 1);
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        bool closed;
        Vector3 expectedPoint;
    };
    // Each case has zero length, even the closed one with two coincident points. Positions still
    // include the object's offset, and an empty path answers with the object's own position.
    for (const Case& c : std::vector<Case>{
             {"no points", {}, false, at},
             {"no points, closed", {}, true, at},
             {"one point", {{1, 0, 0}}, false, at + Vector3(1, 0, 0)},
             {"one point, closed", {{1, 0, 0}}, true, at + Vector3(1, 0, 0)},
             {"one point twice", {{1, 0, 0}, {1, 0, 0}}, true, at + Vector3(1, 0, 0)},
         }) {
        SCOPED_TRACE(c.what);
        SplinePath* path = MakePath(c.points, c.closed, at);
        EXPECT_EQ(path->length(), 0.f);
        for (float d : {0.f, 5.f, -5.f}) {
            ExpectNear(path->GetPointAtDistance(d), c.expectedPoint, 1e-5f);
            ExpectNear(path->GetPointAtDistance(d, EndSplinePath::Reverse), c.expectedPoint, 1e-5f);
            EXPECT_NEAR(path->GetDirectionAtDistance(d).magnitude(), 1.f, 1e-4f);
            // The dot product of a quaternion with itself is its squared length, so this asks for
            // a unit rotation even where there is no tangent to build it from.
            EXPECT_NEAR(
                Quaternion::Dot(path->GetRotationAtDistance(d), path->GetRotationAtDistance(d)),
                1.f, 1e-4f);
        }
        EXPECT_EQ(path->GetClosestDistanceAlongPath({9, 9, 9}), 0.f);
        // Looping folds by the path's length, which is 0 here; the answer has to be 0 and not the
        // NaN that a remainder by zero gives.
        EXPECT_EQ(path->MapDistance(4.f, EndSplinePath::Loop), 0.f);
    }
}

// A closed loop of two points runs there and back; where its curve stalls, the direction
// still has to be a direction.
TEST_F(SplinePathTest, TwoPointLoopHasAUsableDirectionEverywhere) {
    SplinePath* path = MakePath({{0, 0, 0}, {6, 0, 0}}, true);
    EXPECT_NEAR(path->length(), 12.f, 1e-3f);
    // The path turns back at 0 and at 6, so those distances and their neighbours probe the stall.
    // Only the direction's length is checked there; the legs' signs are checked at 3 and 9.
    for (float d : {0.f, 0.01f, 3.f, 6.f, 9.f, 11.99f}) {
        SCOPED_TRACE(d);
        EXPECT_NEAR(path->GetDirectionAtDistance(d).magnitude(), 1.f, 1e-4f);
    }
    EXPECT_GT(path->GetDirectionAtDistance(3.f).x, 0.99f);
    EXPECT_LT(path->GetDirectionAtDistance(9.f).x, -0.99f);
}

TEST_F(SplinePathTest, AnswersFollowTheTransformWithoutAnEdit) {
    SplinePath* path = MakePath({{0, 0, 0}, {10, 0, 0}});
    int raised = 0;
    path->OnPathChanged += [&] { ++raised; };
    Transform* t = path->transform();

    t->SetPosition({0, 0, 5});
    ExpectNear(path->GetPointAtDistance(4.f), {4, 0, 5}, 1e-4f);

    t->SetRotation(Quaternion::Euler(0, 90, 0));  // +X turns to -Z
    // The path now starts at (0, 0, 5) and runs towards -Z, so 4 along it is z = 5 - 4 = 1.
    ExpectNear(path->GetPointAtDistance(4.f), {0, 0, 1}, 1e-4f);
    ExpectNear(path->GetDirectionAtDistance(4.f), {0, 0, -1}, 1e-4f);

    // Distances are world units: a path scaled up is longer.
    t->SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->length(), 20.f, 1e-3f);
    // The same point as before scaling: 4 world units are now only 2 local ones. The end moves to
    // z = 5 - 20 = -15, which the next check finds at distance 20.
    ExpectNear(path->GetPointAtDistance(4.f), {0, 0, 1}, 1e-4f);
    EXPECT_NEAR(path->GetClosestDistanceAlongPath({0, 0, -15}), 20.f, 1e-3f);

    // A moving parent counts too.
    GameObject* root = GameObject::Create("Root");
    t->SetParent(root->transform(), true);
    root->transform()->SetPosition({0, 3, 0});
    EXPECT_NEAR(path->GetPointAtDistance(0.f).y, 3.f, 1e-4f);
    EXPECT_EQ(raised, 0);
}

}  // namespace
