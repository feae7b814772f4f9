#pragma once
// A collider's shape placed in the world, and the exact tests on it.
//
// The trigger sweep, the queries and the reference checks in tests all go through these
// functions, so they agree to the bit on what overlaps. Touching counts as overlapping.

#include <cstdint>

#include <glm/glm.hpp>

// Axis-aligned box; an empty one (min above max) overlaps nothing.
struct Aabb {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};

    static Aabb Empty();
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct WorldShape {
    enum class Kind : uint8_t { Sphere, Box, Capsule };

    Kind kind = Kind::Sphere;
    glm::vec3 center{0.f};
    glm::mat3 axes{1.f};         // box and capsule: a rotation, the shape's own axes as columns
    glm::vec3 halfExtents{0.f};  // box
    float radius = 0.f;          // sphere and capsule
    float halfSegment = 0.f;     // capsule: half the distance between the two cap centres
    int axis = 1;                // capsule: the column of `axes` the segment runs along

    // Shapes relative to a world basis (rotation × scale, as columns, skew tolerated). The centre
    // is basis × localCenter; the caller adds the world origin, so every path adds it the same way.
    static WorldShape SphereIn(const glm::mat3& basis, const glm::vec3& localCenter, float radius);
    static WorldShape BoxIn(const glm::mat3& basis, const glm::vec3& localCenter,
                            const glm::vec3& size);
    static WorldShape CapsuleIn(const glm::mat3& basis, const glm::vec3& localCenter, float radius,
                                float height, int direction);
    static WorldShape Sphere(const glm::vec3& center, float radius);

    glm::vec3 SegmentStart() const { return center - axes[axis] * halfSegment; }
    glm::vec3 SegmentEnd() const { return center + axes[axis] * halfSegment; }

    bool Finite() const;
    // Half the size of the world box around the shape; it does not depend on the centre.
    glm::vec3 Extents() const;
    Aabb Bounds() const { return {center - Extents(), center + Extents()}; }

    static bool Overlap(const WorldShape& a, const WorldShape& b);

    // Where a ray (unit direction) first enters the shape, within maxDistance. A ray that starts
    // inside the shape does not hit it, as in mainstream engines.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 float& distance, glm::vec3& normal) const;

    // Squared distance from a point to the shape (0 inside), and the nearest point of the shape.
    float SqrDistance(const glm::vec3& p) const;
    glm::vec3 ClosestPoint(const glm::vec3& p) const;
};
