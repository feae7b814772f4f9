#pragma once
// Path queries straight over Recast's polygon mesh, for builds without Detour (the browser
// build: Debian has no Detour source to compile there). Convex polygons joined by shared edges:
// A* from polygon to polygon through the midpoints of those edges, then a funnel over them for
// the corners, as Detour does. Heights come from the bake's detail triangles.
//
// Polygon references are index + 1, so 0 stays "no polygon" as with Detour.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

enum class NavMeshPathStatus;

class NavMeshPolyGraph {
public:
    using PolyRef = uint32_t;
    static constexpr int kWall = -1;

    struct Poly {
        std::vector<int> verts;       // indices into vertices(), convex, either winding
        std::vector<int> neighbours;  // per edge (verts[i] to verts[i+1]): a polygon or kWall
        std::vector<std::array<Vector3, 3>> detail;  // triangles giving the surface's height
    };

    // Takes the polygons; fixes their winding and bounds. Neighbours must name each other.
    NavMeshPolyGraph(std::vector<Vector3> vertices, std::vector<Poly> polys);

    int polygonCount() const { return static_cast<int>(polys_.size()); }
    const std::vector<Vector3>& vertices() const { return vertices_; }

    // Nearest point (plain 3D distance) on any polygon touching the box of the given half
    // extents around p; 0 when none does.
    PolyRef FindNearest(const Vector3& p, const Vector3& halfExtents, Vector3& point) const;
    // Corners from start to end, both on their polygons; a partial path ends at the point
    // nearest to end on the reachable polygon closest to it.
    NavMeshPathStatus FindPath(const Vector3& start, PolyRef startPoly, const Vector3& end,
                               PolyRef endPoly, std::vector<Vector3>& corners) const;
    // Slides from start towards target along the polygons, stopping at walls; poly follows.
    Vector3 MoveAlongSurface(const Vector3& start, PolyRef& poly, const Vector3& target) const;

private:
    struct Bounds {
        Vector3 min{0.f, 0.f, 0.f}, max{0.f, 0.f, 0.f};
    };
    bool Valid(PolyRef ref) const { return ref >= 1 && ref <= polys_.size(); }
    const Poly& At(PolyRef ref) const { return polys_[ref - 1]; }
    bool Inside(const Poly& poly, float x, float z) const;
    float HeightAt(const Poly& poly, float x, float z) const;
    Vector3 ClosestPoint(const Poly& poly, const Vector3& p) const;
    // The edge to a neighbour as (left, right) for a walker leaving poly.
    bool Portal(const Poly& poly, int neighbour, Vector3& left, Vector3& right) const;

    std::vector<Vector3> vertices_;
    std::vector<Poly> polys_;
    std::vector<Bounds> bounds_;
};
