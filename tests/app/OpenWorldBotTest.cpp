/*
 * Checks the stick direction that OpenWorldBot::SteerDirection gives for hand-placed positions,
 * paths and threats. The function is static and takes its whole input as arguments, so no scene or
 * engine is set up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/OpenWorldBot.h"

namespace {

using OpenWorldBotThreats = std::vector<std::pair<Vector3, float>>;

TEST(OpenWorldBotTest, StickLeansTowardThePreyAlongThePathAndAwayFromHunters) {
    const Vector3 from{0.f, 0.f, 0.f};
    struct Case {
        const char* what;
        std::vector<Vector3> path;
        Vector3 goal;
        OpenWorldBotThreats threats;
        float x, y;  // expected stick direction
    };
    // Each component of a unit vector along the diagonal, about 0.707: the corner at x 5, z 5 must
    // give equal x and y.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {"straight at the prey", {}, {0.f, 0.f, 10.f}, {}, 0.f, 1.f},
        {"the stick is in world x and z", {}, {-5.f, 3.f, 0.f}, {}, -1.f, 0.f},
        {"round the rock by the next corner",
         {from, {5.f, 0.f, 5.f}, {0.f, 0.f, 10.f}},
         {0.f, 0.f, 10.f},
         {},
         d,
         d},
        {"a corner underfoot is passed",
         {from, {0.2f, 0.f, 0.2f}, {0.f, 0.f, 10.f}},
         {0.f, 0.f, 10.f},
         {},
         0.f,
         1.f},
        {"a hunter far off is ignored", {}, {0.f, 0.f, 10.f}, {{{20.f, 0.f, 0.f}, 7.f}}, 0.f, 1.f},
        // Right beside it the push away outweighs the pull toward the prey.
        {"a hunter close by on the right",
         {},
         {0.f, 0.f, 10.f},
         {{{1.f, 0.f, 0.f}, 7.f}},
         -0.93f,
         0.36f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Vector2 v = OpenWorldBot::SteerDirection(from, k.path, k.goal, k.threats);
        EXPECT_NEAR(v.x, k.x, 0.02f);
        EXPECT_NEAR(v.y, k.y, 0.02f);
        // The stick is at full deflection whatever the distance or the mix of pull and push.
        EXPECT_NEAR(std::hypot(v.x, v.y), 1.f, 1e-4f);
    }
}

TEST(OpenWorldBotTest, NoWayToGoGivesAStillStick) {
    // Standing on the goal, pushed equally from both sides.
    const Vector3 at{0.f, 0.f, 0.f};
    Vector2 v =
        OpenWorldBot::SteerDirection(at, {}, at, {{{2.f, 0.f, 0.f}, 7.f}, {{-2.f, 0.f, 0.f}, 7.f}});
    // The goal is no distance away and the two pushes cancel, so there is no direction to
    // normalise. The exact comparison also fails on NaN, which dividing by a zero length would
    // give.
    EXPECT_EQ(v.x, 0.f);
    EXPECT_EQ(v.y, 0.f);
}

}  // namespace
