#pragma once
// Queries on the current navigation mesh (the last one a NavMeshSurface baked). Every query
// answers "nothing found" when there is no mesh.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshData.h"

struct NavMeshHit {
    Vector3 position{0.f, 0.f, 0.f};
    float distance = 0.f;
    bool hit = false;
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // start, turning points, end
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;  // one walkable area for now; masks are accepted

    // Nearest point of the mesh within maxDistance of source. On a miss hit.hit is false and
    // hit.position is source.
    static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
    // Corners of the shortest walk from source to target, both snapped onto the mesh first.
    // True for a complete or partial path (status tells which); false when either end is off
    // the mesh or there is no mesh.
    static bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path,
                              int areaMask = AllAreas);
    static bool HasMesh();
    // Length of a polyline, as agents measure what is left of their walk.
    static float PathLength(const std::vector<Vector3>& corners);
};
