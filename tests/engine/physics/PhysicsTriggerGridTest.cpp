// Scenes that stretch the grid the step looks free colliders up in: far outliers, huge and
// non-finite positions, a floor and zones much wider than the rest, bodies that jump across
// the world. The step must report the same enter and exit events as a brute-force pairing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "TriggerReference.h"
#include "engine/scene/Objects.h"

namespace {

using PhysicsTriggerGridTest = TriggerReferenceTest;

TEST_F(PhysicsTriggerGridTest, OutliersHugeAndWideCollidersPairAsBruteForce) {
    std::mt19937 rng(99);
    auto uni = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Small pickups around the origin, a floor and a long zone under and through them.
    for (int i = 0; i < 150; ++i)
        Ball("Pickup", {uni(-12, 12), uni(-1, 1), uni(-12, 12)}, uni(0.2f, 0.6f), true);
    Box("Floor", {0, -2, 0}, {400, 1, 400}, true);
    Box("Zone", {0, 0, 0}, {3, 3, 60}, true);
    // Far outliers: one pickup a million metres out, one past any useful grid, one at NaN.
    SphereCollider* far = Ball("Far", {1e6f, 0, 1e6f}, 0.5f, true);
    Ball("Huge", {3e35f, 0, -3e35f}, 0.5f, true);
    Ball("Lost", {nan, 0, 0}, 0.5f, true);

    // Bodies: some wander the pickups, one sits on the far pickup, one on the huge one, one
    // jumps across the world every step.
    std::vector<Transform*> wanderers;
    for (int i = 0; i < 6; ++i) {
        SphereCollider* s = Ball("Wanderer", {uni(-12, 12), 0, uni(-12, 12)}, 1.2f, i % 3 == 0);
        Kinematic(s);
        wanderers.push_back(s->transform());
    }
    Kinematic(Ball("Watcher", {1e6f + 0.5f, 0, 1e6f}, 0.5f, true));
    Kinematic(Ball("Giant", {3e35f, 0, -3e35f}, 1.f, true));
    SphereCollider* jumper = Ball("Jumper", {0, 0, 0}, 1.f, true);
    Kinematic(jumper);
    const Vector3 jumps[] = {{0, 0, 0}, {1e6f, 0, 1e6f}, {-11, 0, 11}, {3e35f, 0, -3e35f}};

    for (int step = 0; step < 60; ++step) {
        for (Transform* t : wanderers) {
            glm::vec3 p = t->position();
            p += glm::vec3(uni(-0.8f, 0.8f), 0, uni(-0.8f, 0.8f));
            t->SetPosition(glm::clamp(p, glm::vec3(-13), glm::vec3(13)));
        }
        jumper->transform()->SetPosition(jumps[step % 4]);
        // Now and then the far pickup grows past everything else, then shrinks back.
        if (step % 10 == 5) far->radius = 30.f;
        if (step % 10 == 7) far->radius = 0.4f;
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(step));
    }
    EXPECT_GT(enters, 40);
    EXPECT_TRUE(Logged("'Lost' has a non-finite pose"));
}

// Free solids pair only with body triggers, looked up in a grid of their own.
TEST_F(PhysicsTriggerGridTest, FreeSolidsMeetBodyTriggersOnly) {
    Box("Wall", {0, 0, 0}, {1, 4, 20}, false);
    Box("Crate", {5, 0, 0}, {1, 1, 1}, false);
    ContactLog* sensorLog = Log(Kinematic(Ball("Sensor", {0.8f, 0, 0}, 0.5f, true)));
    ContactLog* solidLog = Log(Kinematic(Ball("Solid", {5.2f, 0, 3}, 0.5f, false)));
    Steps(1);
    EXPECT_EQ(sensorLog->Count("enter Wall"), 1);
    EXPECT_TRUE(solidLog->lines.empty());
    // The sensor crosses to the crate, a metre further than any box it met before.
    sensorLog->transform()->SetPosition({5.6f, 0, 0});
    Steps(1);
    EXPECT_EQ(sensorLog->Count("exit Wall"), 1);
    EXPECT_EQ(sensorLog->Count("enter Crate"), 1);
}

}  // namespace
