/*
 * Exercises baking a navigation mesh from box sources, and the point and path queries answered
 * from it. The fixture places a floor, a wall and a surface, and bakes them unless told not to.
 * The queries are static calls that take no surface, so they depend on whatever mesh the last
 * successful bake left in shared state. A test that adds or alters sources therefore has to build
 * again before it queries.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <limits>

#include "engine/scene/Objects.h"
#include "tests/engine/nav/NavWorld.h"

namespace {

using NavMeshTest = NavWorldTest;

// One query and its expected outcome; hit is compared with both the return value and the flag in
// the result.
struct SampleCase {
    const char* what;
    Vector3 source;
    float maxDistance;
    bool hit;
};

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    MakeWorld();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The wall spans x from -0.5 to 0.5, and the mesh is expected to start no nearer than about
    // 0.9. From the origin a reach of 0.5 therefore finds nothing, while a reach of 3 gets to the
    // floor beside the wall.
    const SampleCase cases[] = {
        {"above the floor", {3.f, 1.f, 2.f}, 2.f, true},
        {"just under reach", {3.f, 1.5f, 2.f}, 1.6f, true},
        {"above but out of reach", {3.f, 5.f, 2.f}, 2.f, false},
        {"far away", {100.f, 0.f, 100.f}, 5.f, false},
        {"inside the wall, short reach", {0.f, 0.f, 0.f}, 0.5f, false},
        {"inside the wall, long reach", {0.f, 0.f, 0.f}, 3.f, true},
        {"negative reach", {3.f, 0.f, 2.f}, -1.f, false},
        {"not a number", {nan, 0.f, 0.f}, 5.f, false},
        {"infinite reach", {100.f, 0.f, 100.f}, std::numeric_limits<float>::infinity(), true},
    };
    for (const SampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        // After a miss there is no position or distance worth checking.
        if (!c.hit) continue;
        EXPECT_NEAR(hit.position.y, 0.f, 0.15f);
        EXPECT_LE(hit.distance, c.maxDistance);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
        // Walkers keep their radius from the wall and the floor's rim.
        EXPECT_FALSE(std::fabs(hit.position.x) < 0.9f && std::fabs(hit.position.z) < 6.4f);
        // 9.6 is the floor's half width of 10 less 0.4, the same margin that turns the wall's half
        // width of 0.5 into 0.9 above.
        EXPECT_LE(std::fabs(hit.position.x), 9.6f);
        EXPECT_LE(std::fabs(hit.position.z), 9.6f);
    }
    NavMeshHit hit;
    // Over open floor the nearest point is straight down, so x and z must come back unchanged
    // rather than moved to some nearby cell or vertex.
    ASSERT_TRUE(NavMesh::SamplePosition({3.f, 1.f, 2.f}, hit, 2.f));
    EXPECT_NEAR(hit.position.x, 3.f, 1e-3f);
    EXPECT_NEAR(hit.position.z, 2.f, 1e-3f);
}

TEST_F(NavMeshTest, PathGoesRoundTheWall) {
    MakeWorld();
    const Vector3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 0.f};
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight line would have two corners; going round the wall needs at least one more between
    // them.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), from), 0.f, 0.15f);
    EXPECT_NEAR(Vector3::Distance(path.corners.back(), to), 0.f, 0.15f);
    const float length = NavMesh::PathLength(path.corners);
    // Round an end of the wall: at least the two legs to (0, ±6).
    EXPECT_GT(length, 2.f * std::sqrt(25.f + 36.f));
    // The shortest detour is about 15.6. One that strayed out to the rim at z = 9.6 would be about
    // 21.6 and fail here.
    EXPECT_LT(length, 20.f);
    // Every leg stays on one side of the wall or passes beyond its end.
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3& a = path.corners[i - 1];
        const Vector3& b = path.corners[i];
        if ((a.x < 0.f) != (b.x < 0.f)) {
            // Fraction of the leg at which x is 0: from x = -1 to x = 3 it is -1 / -4 = 0.25. The
            // signs differ, so the divisor can't be zero.
            const float t = a.x / (a.x - b.x);
            EXPECT_GT(std::fabs(a.z + (b.z - a.z) * t), 6.f) << "leg " << i << " cuts the wall";
        }
    }
}

TEST_F(NavMeshTest, PathToAWalledOffPointIsPartial) {
    MakeWorld();
    // A closed pen of obstacles around (6, 0, 6).
    AddBox("PenN", NavMeshSourceKind::Obstacle, {6.f, 1.f, 8.f}, {5.f, 2.f, 1.f});
    AddBox("PenS", NavMeshSourceKind::Obstacle, {6.f, 1.f, 4.f}, {5.f, 2.f, 1.f});
    AddBox("PenE", NavMeshSourceKind::Obstacle, {8.f, 1.f, 6.f}, {1.f, 2.f, 5.f});
    AddBox("PenW", NavMeshSourceKind::Obstacle, {4.f, 1.f, 6.f}, {1.f, 2.f, 5.f});
    // MakeWorld baked before the pen existed, so a second bake is needed. The boxes overlap at the
    // corners and leave a 3 by 3 space inside, so the goal still has floor under it but no way in.
    ASSERT_TRUE(surface->Build());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5.f, 0.f, -5.f}, {6.f, 0.f, 6.f}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(Vector3::Distance(path.corners.back(), {6.f, 0.f, 6.f}), 1.f);
}

TEST_F(NavMeshTest, QueriesFailCleanlyWithoutAMesh) {
    MakeWorld(/*build=*/false);
    EXPECT_FALSE(NavMesh::HasMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({1.f, 0.f, 1.f}, hit, 10.f));
    EXPECT_FALSE(hit.hit);
    NavMeshPath path;
    // A stale corner, to show that a failed call clears the path it is given.
    path.corners.push_back(Vector3::one());
    EXPECT_FALSE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path));
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshTest, PathEndsOffTheMeshFail) {
    MakeWorld();
    NavMeshPath path;
    // Here the goal is off the mesh, 40 beyond the rim; in the next call it is the start, 30 above
    // the floor.
    EXPECT_FALSE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {50.f, 0.f, 0.f}, path));
    EXPECT_FALSE(NavMesh::CalculatePath({-5.f, 30.f, 0.f}, {5.f, 0.f, 0.f}, path));
}

TEST_F(NavMeshTest, SourcesFollowTheirTransforms) {
    // A unit box scaled and turned into a 20×20 floor; a wall given by a rotated transform.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.f, -0.5f, 0.f});
    ground->transform()->SetLocalScale({20.f, 1.f, 20.f});
    ground->AddComponent<NavMeshSource>();
    NavMeshSource* w =
        AddBox("Wall", NavMeshSourceKind::Obstacle, {0.f, 1.f, 0.f}, {12.f, 2.f, 1.f});
    w->transform()->SetEulerAngles({0.f, 90.f, 0.f});  // now runs along z, as in MakeWorld
    auto* s = GameObject::Create("NavSurface")->AddComponent<NavMeshSurface>();
    ASSERT_TRUE(s->Build());
    NavMeshHit hit;
    // An unscaled unit box would reach only 0.5 from the centre, so a hit here proves the scale
    // was applied.
    EXPECT_TRUE(NavMesh::SamplePosition({8.f, 0.f, -8.f}, hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({0.f, 0.f, 4.f}, hit, 0.5f));  // under the wall
    // Without the turn, the wall would cover x from -6 to 6 and this point would miss.
    EXPECT_TRUE(NavMesh::SamplePosition({4.f, 0.f, 0.f}, hit, 0.5f));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5.f, 0.f, 0.f}, {5.f, 0.f, 0.f}, path));
    EXPECT_GT(NavMesh::PathLength(path.corners), 12.f);
}

TEST_F(NavMeshTest, MeshDiesWithItsSurface) {
    MakeWorld();
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_TRUE(surface->hasData());
    // Destruction is immediate, so surface dangles from here on and must not be used again.
    DestroyImmediate(surface->gameObject());
    EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshTest, SceneLoadBakesItsSurfaces) {
    MakeWorld(/*build=*/false);
    auto* manual = GameObject::Create("Manual")->AddComponent<NavMeshSurface>();
    manual->buildOnSceneLoad = false;
    Engine::Get().NotifySceneLoaded(*Engine::Get().activeScene());
    // This alone can't tell which surface was baked, hence the separate checks on both.
    EXPECT_TRUE(NavMesh::HasMesh());
    EXPECT_TRUE(surface->hasData());
    EXPECT_FALSE(manual->hasData());
}

struct BadBake {
    const char* what;
    // Spoils one setting. The loop undoes it by hand, so a case that touches another field needs a
    // matching restore there.
    void (*spoil)(NavMeshSurface&, NavMeshSource& floor);
};

TEST_F(NavMeshTest, FailedBakeWarnsAndKeepsTheLastMesh) {
    MakeWorld();
    const BadBake cases[] = {
        {"zero cell size", [](NavMeshSurface& s, NavMeshSource&) { s.cellSize = 0.f; }},
        {"NaN cell height",
         [](NavMeshSurface& s, NavMeshSource&) { s.cellHeight = std::nanf(""); }},
        {"negative agent height", [](NavMeshSurface& s, NavMeshSource&) { s.agentHeight = -1.f; }},
        {"agent too wide for the floor",
         [](NavMeshSurface& s, NavMeshSource&) { s.agentRadius = 15.f; }},
        {"area too large for the cells",
         [](NavMeshSurface&, NavMeshSource& f) {
             f.size = {5000.f, 1.f, 5000.f};
         }},
        {"no walkable source", [](NavMeshSurface&, NavMeshSource& f) { f.SetEnabled(false); }},
        {"broken floor box",
         [](NavMeshSurface&, NavMeshSource& f) {
             f.size.x = std::numeric_limits<float>::infinity();
         }},
    };
    const NavMeshBuildSettings defaults;  // the surface's own defaults
    for (const BadBake& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops earlier messages, so the warning found below must come from this case.
        Debug::ClearRecorded();
        c.spoil(*surface, *floor);
        EXPECT_FALSE(surface->Build());
        EXPECT_TRUE(Logged("navigation mesh not built"));
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({3.f, 0.f, 2.f}, hit, 1.f));  // the old mesh serves
        // Restore for the next case.
        surface->cellSize = defaults.cellSize;
        surface->cellHeight = defaults.cellHeight;
        surface->agentHeight = defaults.agentHeight;
        surface->agentRadius = defaults.agentRadius;
        // The size MakeWorld gave the floor; the build defaults don't cover it.
        floor->size = {20.f, 1.f, 20.f};
        floor->SetEnabled(true);
    }
}

TEST_F(NavMeshTest, ResetDropsTheMesh) {
    MakeWorld();
    // The surface is still alive, so it is the reset alone that takes the mesh away.
    NavSystem::Instance().Reset();
    EXPECT_FALSE(NavMesh::HasMesh());
}

}  // namespace
