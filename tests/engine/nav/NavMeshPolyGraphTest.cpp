// The polygon graph (the browser build's navigation queries) against Detour on the same bake:
// both must find the same ground, walk round the same wall and stop at the same edges.

#include "engine/nav/NavMeshPolyGraph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMeshData.h"

namespace {

// A 20×20 floor (top at y = 0), a wall 1 wide and 12 long across the middle, and a 4×4 island
// beyond a gap at x = 14.
std::vector<NavMeshBuildBox> PolyGraphWorld() {
    NavMeshBuildBox floor;
    floor.center = {0.f, -0.5f, 0.f};
    floor.size = {20.f, 1.f, 20.f};
    NavMeshBuildBox wall;
    wall.center = {0.f, 1.f, 0.f};
    wall.size = {1.f, 2.f, 12.f};
    // Not walkable, so a path has to go round one of its ends at z = -6 or z = 6.
    wall.walkable = false;
    NavMeshBuildBox island;
    // The island covers x from 12 to 16 while the floor ends at x = 10, which leaves 2 units
    // without ground between them.
    island.center = {14.f, -0.5f, 0.f};
    island.size = {4.f, 1.f, 4.f};
    return {floor, wall, island};
}

// Bakes the same boxes twice, once for each kind of query, so that a test can put one question to
// both meshes and use Detour's answer as the yardstick.
class NavMeshPolyGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        detour = NavMeshData::Build({}, PolyGraphWorld(), error, NavMeshQueryKind::Detour);
        // A fatal failure in SetUp keeps the test body from running, so tests can use both
        // pointers without checking them.
        ASSERT_TRUE(detour) << error;
        graph = NavMeshData::Build({}, PolyGraphWorld(), error, NavMeshQueryKind::PolyGraph);
        ASSERT_TRUE(graph) << error;
    }

    // The reach is only 0.05 sideways, so a point beside the mesh does not count, but 0.5 in
    // height, because the baked surface need not lie exactly at the level of the floor.
    static bool OnMesh(const NavMeshData& mesh, const Vector3& p) {
        Vector3 q;
        NavMeshData::PolyRef poly = 0;
        return mesh.FindNearest(p, {0.05f, 0.5f, 0.05f}, q, poly);
    }

    // Starts at the second corner, so an empty list or a single corner has length 0.
    static float Length(const std::vector<Vector3>& corners) {
        float length = 0.f;
        for (size_t i = 1; i < corners.size(); ++i)
            length += Vector3::Distance(corners[i - 1], corners[i]);
        return length;
    }

    std::unique_ptr<NavMeshData> detour, graph;
};

TEST_F(NavMeshPolyGraphTest, FindsTheSameGroundAsDetour) {
    EXPECT_EQ(graph->polygonCount(), detour->polygonCount());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The probes run from plain hits to ones with too short, negative or infinite reach or a NaN
    // position. The table says nothing about hit or miss, since Detour decides that.
    struct Probe {
        const char* what;
        Vector3 p, extents;
    } probes[] = {
        {"above the floor", {3.f, 1.f, 2.f}, {2.f, 2.f, 2.f}},
        {"beside the wall", {0.f, 0.f, 3.f}, {2.f, 2.f, 2.f}},
        {"past the floor's rim", {10.5f, 0.f, 0.f}, {2.f, 2.f, 2.f}},
        {"on the island", {14.f, 0.3f, 1.f}, {1.f, 1.f, 1.f}},
        {"in the gap, short reach", {12.f, 0.f, 0.f}, {0.3f, 1.f, 0.3f}},
        {"far above", {3.f, 8.f, 2.f}, {1.f, 1.f, 1.f}},
        {"negative reach", {3.f, 0.f, 2.f}, {-1.f, 1.f, 1.f}},
        {"not a number", {nan, 0.f, 0.f}, {1.f, 1.f, 1.f}},
        {"infinite reach", {100.f, 0.f, 100.f}, {inf, inf, inf}},
    };
    for (const Probe& c : probes) {
        SCOPED_TRACE(c.what);
        Vector3 a, b;
        NavMeshData::PolyRef pa = 0, pb = 0;
        const bool hitA = detour->FindNearest(c.p, c.extents, a, pa);
        const bool hitB = graph->FindNearest(c.p, c.extents, b, pb);
        ASSERT_EQ(hitB, hitA);
        // A polygon reference of 0 means none, so it has to be non-zero exactly when a point was
        // found.
        EXPECT_EQ(pb != 0, hitB);
        if (!hitA) continue;
        EXPECT_NEAR(b.x, a.x, 0.15f);
        EXPECT_NEAR(b.z, a.z, 0.15f);
        EXPECT_NEAR(b.y, a.y, 0.15f);
    }
}

TEST_F(NavMeshPolyGraphTest, WalksRoundTheWallLikeDetour) {
    // The goal is set off to z = 1 so that the end of the wall at z = 6 is clearly nearer. With z
    // = 0 both ways round would be equally long and the two searches could rightly differ.
    const Vector3 from{-5.f, 0.f, 0.f}, to{5.f, 0.f, 1.f};
    std::vector<Vector3> corners[2];
    const NavMeshData* meshes[2] = {detour.get(), graph.get()};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m == 0 ? "detour" : "graph");
        Vector3 s, e;
        NavMeshData::PolyRef ps = 0, pe = 0;
        // Both ends are snapped first, because FindPath takes each point together with the polygon
        // it lies on.
        ASSERT_TRUE(meshes[m]->FindNearest(from, {1.f, 1.f, 1.f}, s, ps));
        ASSERT_TRUE(meshes[m]->FindNearest(to, {1.f, 1.f, 1.f}, e, pe));
        ASSERT_EQ(meshes[m]->FindPath(s, ps, e, pe, corners[m]), NavMeshPathStatus::PathComplete);
        // The wall forces at least one turn, so there are the start, a turn and the end.
        ASSERT_GE(corners[m].size(), 3u);
        EXPECT_NEAR(Vector3::Distance(corners[m].front(), s), 0.f, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(corners[m].back(), e), 0.f, 1e-3f);
        // Every leg stays on the ground and clear of the wall (with the agent's radius).
        for (size_t i = 1; i < corners[m].size(); ++i) {
            // Samples each leg in steps of 0.05, since corners that lie on the mesh say nothing
            // about the ground between them.
            for (float t = 0.f; t <= 1.f; t += 0.05f) {
                const Vector3 p = Vector3::Lerp(corners[m][i - 1], corners[m][i], t);
                // The limits are the wall's half sizes, 0.5 and 6, each widened by 0.4 for the
                // agent's clearance.
                EXPECT_FALSE(std::fabs(p.x) < 0.9f && std::fabs(p.z) < 6.4f)
                    << "leg " << i << " crosses the wall at " << p.x << ", " << p.z;
                EXPECT_TRUE(OnMesh(*meshes[m], p)) << p.x << ", " << p.z;
            }
        }
    }
    // The same way round, near enough the same length.
    EXPECT_NEAR(Length(corners[1]), Length(corners[0]), 0.05f * Length(corners[0]));
    // Corner 1 is the first turn after the start, and the sign of its z tells which end of the
    // wall the path goes round.
    EXPECT_EQ(corners[1][1].z > 0.f, corners[0][1].z > 0.f);
}

TEST_F(NavMeshPolyGraphTest, PathToTheIslandIsPartialLikeDetour) {
    std::vector<Vector3> corners[2];
    const NavMeshData* meshes[2] = {detour.get(), graph.get()};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(m == 0 ? "detour" : "graph");
        Vector3 s, e;
        NavMeshData::PolyRef ps = 0, pe = 0;
        ASSERT_TRUE(meshes[m]->FindNearest({-5.f, 0.f, 8.f}, {1.f, 1.f, 1.f}, s, ps));
        ASSERT_TRUE(meshes[m]->FindNearest({14.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, e, pe));
        EXPECT_EQ(meshes[m]->FindPath(s, ps, e, pe, corners[m]), NavMeshPathStatus::PathPartial);
        // A partial path still fills the list: it leads to the reachable place it could get to in
        // the goal's direction, not to the goal.
        ASSERT_FALSE(corners[m].empty());
        // It ends on the main floor's rim facing the island.
        EXPECT_GT(corners[m].back().x, 9.f);
        // The floor itself reaches x = 10, but the mesh stops short of the rim, so the last corner
        // must lie strictly inside.
        EXPECT_LT(corners[m].back().x, 10.f);
    }
    EXPECT_NEAR(corners[1].back().z, corners[0].back().z, 0.5f);
}

TEST_F(NavMeshPolyGraphTest, SlidesAndStopsLikeDetour) {
    // Several targets cannot be reached: the middle of the wall lies at x = 0, and x = 12 is
    // beyond the floor's end at 10. Those moves have to stop or slide where the mesh ends.
    struct Move {
        const char* what;
        Vector3 from, to;
    } moves[] = {
        {"across open floor", {-5.f, 0.f, 8.f}, {-3.f, 0.f, 8.5f}},
        {"into the wall", {-3.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
        {"along the wall, glancing", {-2.f, 0.f, -2.f}, {1.f, 0.f, 0.f}},
        {"off the floor's rim", {8.f, 0.f, 3.f}, {12.f, 0.f, 3.f}},
        {"standing still", {4.f, 0.f, 4.f}, {4.f, 0.f, 4.f}},
    };
    for (const Move& c : moves) {
        SCOPED_TRACE(c.what);
        Vector3 got[2];
        const NavMeshData* meshes[2] = {detour.get(), graph.get()};
        for (int m = 0; m < 2; ++m) {
            Vector3 s;
            NavMeshData::PolyRef poly = 0;
            ASSERT_TRUE(meshes[m]->FindNearest(c.from, {1.f, 1.f, 1.f}, s, poly));
            got[m] = meshes[m]->MoveAlongSurface(s, poly, c.to);
            // The polygon goes in as the one under the start and is read again after the move. It
            // must still name ground, as a next move would start from it.
            EXPECT_NE(poly, 0u);
            EXPECT_TRUE(OnMesh(*meshes[m], got[m]));
        }
        EXPECT_NEAR(got[1].x, got[0].x, 0.15f);
        EXPECT_NEAR(got[1].z, got[0].z, 0.15f);
        EXPECT_NEAR(got[1].y, got[0].y, 0.15f);
    }
}

TEST_F(NavMeshPolyGraphTest, BadPolygonsAreRefusedNotRead) {
    Vector3 s;
    NavMeshData::PolyRef ps = 0;
    ASSERT_TRUE(graph->FindNearest({-5.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, s, ps));
    // Starts with a leftover entry, so the check below shows that a refused search empties the
    // list instead of leaving an old path in it.
    std::vector<Vector3> corners{{1.f, 2.f, 3.f}};
    // 0 stands for no polygon, and the other two lie far beyond the polygons of this small mesh.
    // Each is tried as the goal, as the start and as the place to move from.
    const NavMeshData::PolyRef bad[] = {0u, 100000u, 0xffffffffu};
    for (NavMeshData::PolyRef ref : bad) {
        SCOPED_TRACE(ref);
        EXPECT_EQ(graph->FindPath(s, ps, s, ref, corners), NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(corners.empty());
        EXPECT_EQ(graph->FindPath(s, ref, s, ps, corners), NavMeshPathStatus::PathInvalid);
        NavMeshData::PolyRef poly = ref;
        const Vector3 moved = graph->MoveAlongSurface(s, poly, {0.f, 0.f, 5.f});
        // A refused move gives back the starting point unchanged, so a caller that applies the
        // result stays where it was.
        EXPECT_EQ(moved, s);
    }
}

// An L of three unit squares: (0,0) (1,0) then up to (1,1). The way from the first square to
// the last turns at the inner corner (1,1) whichever way the polygons are wound.
TEST(NavMeshPolyGraphShapeTest, TurnsTheInnerCornerInEitherWinding) {
    // Points 0 to 2 lie along z = 0, 3 to 5 along z = 1, and 6 and 7 along z = 2. The squares
    // share the edges 1-4 and 4-5.
    const std::vector<Vector3> verts = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1},
                                        {1, 0, 1}, {2, 0, 1}, {1, 0, 2}, {2, 0, 2}};
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "as given");
        // Square edges in order; neighbours per edge (kWall = -1).
        std::vector<NavMeshPolyGraph::Poly> polys(3);
        polys[0].verts = {0, 1, 4, 3};
        // Entry k belongs to the edge from corner k to the next one, wrapping at the end. Edge 1
        // here runs from point 1 to point 4 and leads to polygon 1, whose edge 3, from 4 to 1,
        // leads back to 0. Links must agree on both sides like this.
        polys[0].neighbours = {-1, 1, -1, -1};
        polys[1].verts = {1, 2, 5, 4};
        polys[1].neighbours = {-1, -1, 2, 0};
        polys[2].verts = {4, 5, 7, 6};
        polys[2].neighbours = {1, -1, -1, -1};
        if (reversed) {
            for (auto& p : polys) {
                // Reversing the corners reverses each edge: edge k becomes edge n-2-k.
                const size_t n = p.verts.size();
                std::vector<int> v(p.verts.rbegin(), p.verts.rend()), nb(n);
                // For a square, new edges 0, 1, 2 and 3 take old edges 2, 1, 0 and 3; the closing
                // edge keeps its place. Starting from 2n keeps the unsigned subtraction from
                // wrapping below zero when k is n - 1.
                for (size_t k = 0; k < n; ++k)
                    nb[k] = p.neighbours[(2 * n - 2 - k) % n];
                p.verts = v;
                p.neighbours = nb;
            }
        }
        const NavMeshPolyGraph g(verts, polys);
        std::vector<Vector3> corners;
        // References are one above the index, which leaves 0 free for none: 1 is polys[0] and 3 is
        // polys[2].
        ASSERT_EQ(g.FindPath({0.2f, 0.f, 0.8f}, 1, {1.2f, 0.f, 1.8f}, 3, corners),
                  NavMeshPathStatus::PathComplete);
        // The straight line would pass x = 1 at z = 1.6, outside the L, so the path has to bend
        // once.
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_NEAR(corners[1].x, 1.f, 1e-5f);
        EXPECT_NEAR(corners[1].z, 1.f, 1e-5f);
        // Straight ahead within one square: no corner.
        ASSERT_EQ(g.FindPath({1.2f, 0.f, 0.2f}, 2, {1.8f, 0.f, 1.8f}, 3, corners),
                  NavMeshPathStatus::PathComplete);
        // This line passes from the second square into the third at (1.5, 1), well within their
        // shared edge, so only the start and the end remain.
        EXPECT_EQ(corners.size(), 2u);
    }
}

TEST(NavMeshPolyGraphShapeTest, BrokenIndicesAreDroppedNotFollowed) {
    const std::vector<Vector3> verts = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    std::vector<NavMeshPolyGraph::Poly> polys(2);
    polys[0].verts = {0, 1, 2, 3, 99, -4};  // two corners that do not exist
    polys[0].neighbours = {7, -1, 0, -1};   // a polygon that does not exist, and itself
    polys[1].verts = {0, 1};                // too few corners to hold anything
    // The first polygon has to come out as a plain unit square with nothing beyond its edges, and
    // the second as no ground at all.
    const NavMeshPolyGraph g(verts, polys);
    Vector3 p;
    EXPECT_EQ(g.FindNearest({0.5f, 0.f, 0.5f}, {0.1f, 0.1f, 0.1f}, p), 1u);
    std::vector<Vector3> corners;
    // The dropped polygon keeps its number, so 2 is still a known reference. The answer is a goal
    // that cannot be reached, PathPartial, and not the PathInvalid given for unknown references.
    EXPECT_EQ(g.FindPath({0.5f, 0.f, 0.5f}, 1, {0.5f, 0.f, 0.5f}, 2, corners),
              NavMeshPathStatus::PathPartial);
    NavMeshPolyGraph::PolyRef poly = 1;
    // Aims at x = 3, but no real neighbour lies across the edge at x = 1, so the move ends on that
    // edge, still in polygon 1.
    const Vector3 moved = g.MoveAlongSurface({0.5f, 0.f, 0.5f}, poly, {3.f, 0.f, 0.5f});
    EXPECT_NEAR(moved.x, 1.f, 1e-5f);
    EXPECT_EQ(poly, 1u);
}

}  // namespace
