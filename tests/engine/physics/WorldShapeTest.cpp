/*
 * Checks the geometry of WorldShape without a scene: whether two shapes overlap, how a shape takes
 * on a world scale, and where a ray enters it. Small builders make spheres, boxes and capsules at
 * a given centre, and two of the tests run tables of such shapes through Overlap and Raycast. Many
 * rows come in pairs just either side of the limit, so a test that only compared bounding boxes
 * would fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/WorldShape.h"

namespace {

// Distance from the centre of a cube of half size 1 to its edge, which is how far it reaches once
// turned by 45°.
const float kRoot2 = std::sqrt(2.f);

glm::mat3 Turn(float degrees, const glm::vec3& axis) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), axis));
}
WorldShape Sphere(glm::vec3 c, float r) {
    return WorldShape::Sphere(c, r);
}
// The shape is built around the origin and moved afterwards, because BoxIn sends the local centre
// through the matrix as well. Passing c directly would rotate the position too.
WorldShape Box(glm::vec3 c, glm::vec3 size, glm::mat3 rot = glm::mat3(1.f)) {
    WorldShape s = WorldShape::BoxIn(rot, glm::vec3(0.f), size);
    s.center += c;
    return s;
}
// Here h is the full length including both caps, and dir picks the long axis: 0 for x, 1 for y, 2
// for z. With r = 0.5 and h = 3 the inner segment reaches 1 to each side of the centre.
WorldShape Capsule(glm::vec3 c, float r, float h, int dir, glm::mat3 rot = glm::mat3(1.f)) {
    WorldShape s = WorldShape::CapsuleIn(rot, glm::vec3(0.f), r, h, dir);
    s.center += c;
    return s;
}

struct OverlapCase {
    std::string name;
    WorldShape a, b;
    bool overlap;
};

TEST(WorldShapeTest, OverlapIsExactBeyondTheBoundingBoxes) {
    const glm::vec3 x(1, 0, 0), z(0, 0, 1);
    // Two cubes of half size 1: one turned 45° about z (top edge along z at y = √2), one turned
    // 45° about x above it (bottom edge along x). Only the cross of the two edges separates them.
    auto crossedEdges = [&](float gap) {
        // The lower cube's top edge is at √2 and the upper one's bottom edge at 2√2 + gap - √2 =
        // √2 + gap, so a negative gap means overlap. The name stays empty because the table takes
        // only a and b.
        return OverlapCase{"", Box({0, 0, 0}, {2, 2, 2}, Turn(45, z)),
                           Box({0, 2 * kRoot2 + gap, 0}, {2, 2, 2}, Turn(45, x)), gap < 0};
    };
    // Limits behind the close pairs: a sphere at 1.3 is 0.3·√3 ≈ 0.52 from the corner, beyond its
    // radius of 0.5, while at 1.25 it is 0.43. The turned box reaches in to 2.3 - √2 ≈ 0.89,
    // inside the face at 1, but from 2.5 only to 1.09. The capsule's segment passes the edge at
    // 0.3·√2 ≈ 0.42 or 0.4·√2 ≈ 0.57. Exact touching counts as overlap.
    std::vector<OverlapCase> cases = {
        {"spheres apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"sphere into a face", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.4f, 0, 0}, 0.5f), true},
        {"sphere off a face", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.6f, 0, 0}, 0.5f), false},
        {"sphere by a corner, boxes overlap", Box({0, 0, 0}, {2, 2, 2}),
         Sphere({1.3f, 1.3f, 1.3f}, 0.5f), false},
        {"sphere on a corner", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.25f, 1.25f, 1.25f}, 0.5f),
         true},
        {"turned box corner reaches", Box({0, 0, 0}, {2, 2, 2}),
         Box({2.3f, 0, 0}, {2, 2, 2}, Turn(45, {0, 1, 0})), true},
        {"turned box corner short", Box({0, 0, 0}, {2, 2, 2}),
         Box({2.5f, 0, 0}, {2, 2, 2}, Turn(45, {0, 1, 0})), false},
        {"crossed edges apart", crossedEdges(0.05f).a, crossedEdges(0.05f).b, false},
        {"crossed edges into each other", crossedEdges(-0.05f).a, crossedEdges(-0.05f).b, true},
        // A capsule along z passing a box edge: only the segment-to-edge distance decides.
        {"capsule grazing an edge", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.3f, 1.3f, 0}, 0.5f, 5, 2),
         true},
        {"capsule past an edge", Box({0, 0, 0}, {2, 2, 2}), Capsule({1.4f, 1.4f, 0}, 0.5f, 5, 2),
         false},
        {"capsule through a box", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 0, 0}, 0.1f, 10, 0), true},
        {"capsule cap on a sphere", Capsule({0, 0, 0}, 0.5f, 3, 1), Sphere({0, 1.9f, 0}, 0.5f),
         true},
        {"capsule cap short of a sphere", Capsule({0, 0, 0}, 0.5f, 3, 1),
         Sphere({0, 2.1f, 0}, 0.5f), false},
        {"crossed capsules", Capsule({0, 0, 0}, 0.5f, 4, 0), Capsule({0, 0.9f, 0}, 0.5f, 4, 2),
         true},
        {"crossed capsules apart", Capsule({0, 0, 0}, 0.5f, 4, 0),
         Capsule({0, 1.1f, 0}, 0.5f, 4, 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorldShape::Overlap(c.a, c.b), c.overlap) << c.name;
        // Mixed pairs must give the same answer whichever shape comes first.
        EXPECT_EQ(WorldShape::Overlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
        // The boxes must never claim less than the shapes: the sweep relies on it.
        if (c.overlap) {
            // Checked in this direction only: bounds may overlap while the shapes do not, as in
            // the sphere by the corner.
            EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name;
        }
    }
}

TEST(WorldShapeTest, FollowsTheWorldScalePerShape) {
    // glm takes columns, so this scales x by 2, y by 3 and leaves z alone.
    const glm::mat3 stretch(glm::vec3(2, 0, 0), glm::vec3(0, 3, 0), glm::vec3(0, 0, 1));
    WorldShape box = WorldShape::BoxIn(stretch, {1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(box.center, glm::vec3(2, 3, 1));  // the centre is scaled too
    EXPECT_EQ(box.halfExtents, glm::vec3(1.f, 1.5f, 0.5f));
    // Spheres take the largest axis, capsules the larger cross axis and the long axis for length.
    EXPECT_FLOAT_EQ(WorldShape::SphereIn(stretch, {0, 0, 0}, 0.5f).radius, 1.5f);
    // The long axis is y. The radius takes the larger of the x and z scales, 0.5 · 2 = 1, and the
    // length becomes 2 · 3 = 6, which leaves a half segment of 6 / 2 - 1 = 2.
    WorldShape cap = WorldShape::CapsuleIn(stretch, {0, 0, 0}, 0.5f, 2.f, 1);
    EXPECT_FLOAT_EQ(cap.radius, 1.f);
    EXPECT_FLOAT_EQ(cap.halfSegment, 2.f);  // 6 long, caps of 1
    // A mirrored or flattened object still gets a proper frame.
    const glm::mat3 odd(glm::vec3(-1, 0, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 2));
    WorldShape flat = WorldShape::BoxIn(odd, {0, 0, 0}, {2, 2, 2});
    // The mirrored x would make the determinant -1 and the flattened y would make it 0 if the
    // columns were used as they are. A value of 1 means a right-handed frame with no axis lost.
    EXPECT_NEAR(glm::determinant(flat.axes), 1.f, 1e-5f);
    EXPECT_EQ(flat.halfExtents, glm::vec3(1, 0, 2));
    // Dividing the zero column by its length would produce NaN, which this would catch.
    EXPECT_TRUE(flat.Finite());
}

struct RayCase {
    std::string name;
    WorldShape shape;
    glm::vec3 origin, direction;
    float maxDistance;
    bool hit;
    float distance;
    // A zero vector means the direction is not compared, as for the hits on a box edge and a
    // capsule cap.
    glm::vec3 normal;
};

TEST(WorldShapeTest, RaysEnterFromOutsideOnly) {
    const glm::vec3 fwd(0, 0, 1);
    // The turned box is met at its edge, 5 - √2 ≈ 3.59. The cap row passes 0.4 above the segment's
    // end at y = 1, so it enters √(0.5² - 0.4²) = 0.3 before the centre plane, at 4.7. A ray that
    // starts inside a shape reports no hit.
    std::vector<RayCase> cases = {
        {"sphere", Sphere({0, 0, 5}, 1), {0, 0, 0}, fwd, 100, true, 4, {0, 0, -1}},
        {"box face", Box({0, 0, 5}, {2, 2, 2}), {0, 0, 0}, fwd, 100, true, 4, {0, 0, -1}},
        {"turned box edge",
         Box({0, 0, 5}, {2, 2, 2}, Turn(45, {0, 1, 0})),
         {0, 0, 0},
         fwd,
         100,
         true,
         5 - kRoot2,
         {0, 0, 0}},
        {"capsule side",
         Capsule({0, 0, 5}, 0.5f, 3, 1),
         {0, 1, 0},
         fwd,
         100,
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule cap",
         Capsule({0, 0, 5}, 0.5f, 3, 1),
         {0, 1.4f, 0},
         fwd,
         100,
         true,
         4.7f,
         {0, 0, 0}},
        {"too short", Sphere({0, 0, 5}, 1), {0, 0, 0}, fwd, 3.9f, false, 0, {}},
        {"pointing away", Sphere({0, 0, 5}, 1), {0, 0, 0}, -fwd, 100, false, 0, {}},
        {"from inside a sphere", Sphere({0, 0, 0}, 1), {0, 0, 0}, fwd, 100, false, 0, {}},
        {"from inside a box", Box({0, 0, 0}, {2, 2, 2}), {0.5f, 0, 0}, fwd, 100, false, 0, {}},
        {"from inside a capsule",
         Capsule({0, 0, 0}, 0.5f, 3, 1),
         {0, 1.2f, 0},
         fwd,
         100,
         false,
         0,
         {}},
        {"beside", Box({0, 0, 5}, {2, 2, 2}), {1.5f, 0, 0}, fwd, 100, false, 0, {}},
    };
    for (const auto& c : cases) {
        float d = -1.f;
        glm::vec3 n(0.f);
        // The distance and normal are only read after a hit, so the rows that miss leave theirs at
        // zero.
        ASSERT_EQ(c.shape.Raycast(c.origin, c.direction, c.maxDistance, d, n), c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(d, c.distance, 1e-4f) << c.name;
        EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << c.name;
        // Holds for the rows without an expected normal too: the surface entered must face the
        // ray.
        EXPECT_LT(glm::dot(n, c.direction), 0.f) << c.name;
        if (c.normal != glm::vec3(0.f)) {
            EXPECT_NEAR(glm::distance(n, c.normal), 0.f, 1e-4f) << c.name;
        }
    }
}

}  // namespace
