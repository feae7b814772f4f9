/*
 * Checks that rotations built from Euler angles or from a direction turn vectors the right way,
 * and that angles read back name the same rotation. Results are compared as turned vectors or as
 * the angle between two rotations, because q and -q are the same rotation and several Euler
 * triples can describe one. The axes are +X right, +Y up and +Z forward.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Takes two vectors and not quaternions: callers pass a turned vector or a set of angles.
// Comparing by component shows which axis is off.
void ExpectNearQuaternion(const Vector3& a, const Vector3& b, const char* what, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 in, out;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right(), "yaw right turns forward to +X"},
        {{90, 0, 0}, Vector3::forward(), Vector3::down(), "pitch 90 looks down"},
        {{0, 0, 90}, Vector3::right(), Vector3::up(), "roll 90 turns +X to +Y"},
        // Z, then X, then Y; the other order would give up and back.
        {{90, 90, 90}, Vector3::forward(), Vector3::down(), "all three, in order"},
        {{0, 90, 90}, Vector3::right(), Vector3::up(), "roll before yaw"},
    };
    // For {90, 90, 90} the roll leaves forward alone, the pitch turns it down, and the yaw leaves
    // down alone.
    for (const Case& c : cases)
        ExpectNearQuaternion(Quaternion::Euler(c.euler) * c.in, c.out, c.what);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // At pitches of 90 and 270 yaw and roll turn about the same line, so only their combination
    // can be recovered. The original three numbers need not come back there, only the rotation.
    const std::vector<Vector3> angles = {
        {0, 0, 0},         {10, 20, 30}, {-30, 45, 170}, {80, 300, 10},   {89.5f, 30, 20},
        {-89.5f, 200, 60}, {90, 40, 0},  {270, 10, 0},   {45, -135, -45},
    };
    for (const Vector3& e : angles) {
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Angles come back in [0, 360) and name the same rotation.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.f) << e.x << "," << e.y << "," << e.z;
            EXPECT_LT(back[i], 360.f) << e.x << "," << e.y << "," << e.z;
        }
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(back)), 0.05f)
            << e.x << "," << e.y << "," << e.z << " came back as " << back.x << "," << back.y << ","
            << back.z;
    }
    ExpectNearQuaternion(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, "plain angles",
                         1e-3f);
    // Negative angles come back with 360 added: -10 reads as 350.
    ExpectNearQuaternion(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, "wrapped",
                         1e-3f);
}

TEST(QuaternionTest, LookRotationPointsForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward, up;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}, "identity"},
        {{1, 0, 0}, {0, 1, 0}, "right"},
        {{0, 0, -1}, {0, 1, 0}, "back"},
        {{1, 1, 1}, {0, 1, 0}, "diagonal"},
        {{0, 1, 0}, {0, 1, 0}, "straight up along up"},
        {{0, -1, 0}, {0, 1, 0}, "straight down"},
        {{0, 0, 1}, {1, 0, 0}, "rolled"},
        {{3, 0, 4}, {0, 2, 0}, "unnormalised input"},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // The expected direction is normalised because a rotation keeps length: {3, 0, 4} has
        // length 5 and is compared as (0.6, 0, 0.8).
        ExpectNearQuaternion(q * Vector3::forward(), c.forward.normalized(), c.what);
        Vector3 up = q * Vector3::up();
        EXPECT_NEAR(Vector3::Dot(up, c.forward.normalized()), 0.f, 1e-4f) << c.what;
        // Up stays on the up side unless forward runs along it.
        if (Vector3::Cross(c.forward, c.up).sqrMagnitude() > 1e-6f) {
            EXPECT_GT(Vector3::Dot(up, c.up), 0.f) << c.what;
        }
    }
    ExpectNearQuaternion(Quaternion::LookRotation(Vector3::zero()) * Vector3::forward(),
                         Vector3::forward(), "zero forward gives identity");
    ExpectNearQuaternion(Quaternion::LookRotation({1, 0, 0}) * Vector3::up(), Vector3::up(),
                         "up kept");
}
}  // namespace
