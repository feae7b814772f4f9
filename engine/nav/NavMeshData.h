#pragma once
// One baked navigation mesh: a single Detour tile plus the query object that reads it.
// Built from boxes in world space; Recast only looks at the XZ plane with +Y up, so our
// left-handed positions go in and come out unchanged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/math/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;
struct NavMeshBake;
class NavMeshPolyGraph;

// Voxel and agent sizes of a bake, in metres and degrees.
struct NavMeshBuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
};

// An oriented box handed to the baker: walkable ground (its up-facing sides become floor) or a
// solid obstacle nothing walks on or through.
struct NavMeshBuildBox {
    glm::mat4 localToWorld{1.f};
    Vector3 center{0.f, 0.f, 0.f};
    Vector3 size{1.f, 1.f, 1.f};
    bool walkable = true;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

// What answers the queries over the baked polygons: Detour, or our own polygon graph (the
// only one in a build without Detour, CHITIN_NAV_NO_DETOUR: the browser build).
enum class NavMeshQueryKind { Detour, PolyGraph };

class NavMeshData {
public:
    using PolyRef = uint32_t;  // Detour's 32-bit polygon reference (the Debian build's default)

    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Bakes the boxes; nullptr and a reason in error when there is nothing walkable or the
    // settings are unusable. The same boxes and settings as a recent bake reuse its result.
    static std::unique_ptr<NavMeshData> Build(const NavMeshBuildSettings& settings,
                                              const std::vector<NavMeshBuildBox>& boxes,
                                              std::string& error,
                                              NavMeshQueryKind kind = NavMeshQueryKind::Detour);

    // Nearest point on the mesh inside the box of the given half extents around p.
    bool FindNearest(const Vector3& p, const Vector3& halfExtents, Vector3& point,
                     PolyRef& poly) const;
    // Straight-line corners from start to end (both already on the mesh); a partial path ends
    // at the reachable point nearest to end.
    NavMeshPathStatus FindPath(const Vector3& start, PolyRef startPoly, const Vector3& end,
                               PolyRef endPoly, std::vector<Vector3>& corners) const;
    // Slides from start towards target without leaving the mesh; returns the reached point
    // (at mesh height) and its polygon.
    Vector3 MoveAlongSurface(const Vector3& start, PolyRef& poly, const Vector3& target) const;

    int polygonCount() const;
    const Vector3& boundsMin() const { return bmin_; }
    const Vector3& boundsMax() const { return bmax_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    NavMeshData() = default;
    static bool Bake(const NavMeshBuildSettings& settings,
                     const std::vector<NavMeshBuildBox>& boxes, NavMeshQueryKind kind,
                     NavMeshBake& bake, std::string& error);
    static std::unique_ptr<NavMeshData> FromBake(const NavMeshBuildSettings& settings,
                                                 const NavMeshBake& bake, std::string& error);

#ifndef CHITIN_NAV_NO_DETOUR
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
#endif
    std::unique_ptr<NavMeshPolyGraph> graph_;  // set instead of Detour's mesh and query
    NavMeshBuildSettings settings_;
    Vector3 bmin_{0.f, 0.f, 0.f};
    Vector3 bmax_{0.f, 0.f, 0.f};
};
