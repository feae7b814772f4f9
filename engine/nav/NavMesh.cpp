/*
 * Forwards static queries to the mesh that NavSystem holds. The mesh is fetched anew on each call,
 * so no pointer to it is kept here. The queries with an output argument reset it first, so an
 * early return leaves a clean miss and not an old answer.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/nav/NavSystem.h"

namespace {
// How far CalculatePath looks for the mesh around its two ends.
const Vector3 kPathEndExtents{2.f, 4.f, 2.f};
}  // namespace

// An infinite maxDistance is accepted: the search box is capped at 1e6 while the final test uses
// the value as given. NaN and negative distances are refused.
bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int) {
    hit = NavMeshHit{};
    hit.position = source;
    const NavMeshData* mesh = NavSystem::Instance().mesh();
    if (!mesh || !std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.z) ||
        std::isnan(maxDistance) || maxDistance < 0.f) {
        return false;
    }
    // The box search can find a corner of the box beyond the sphere: check the true distance.
    const float reach = std::fmin(maxDistance, 1e6f);
    Vector3 point;
    NavMeshData::PolyRef poly = 0;
    if (!mesh->FindNearest(source, Vector3(reach, reach, reach), point, poly)) return false;
    // With maxDistance 2, a point offset by (1.5, 0, 1.5) is inside the box but about 2.12 away,
    // so it is a miss.
    const float d = Vector3::Distance(source, point);
    if (d > maxDistance) return false;
    hit.position = point;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path, int) {
    path.ClearCorners();
    const NavMeshData* mesh = NavSystem::Instance().mesh();
    if (!mesh) return false;
    Vector3 start, end;
    NavMeshData::PolyRef startPoly = 0, endPoly = 0;
    if (!mesh->FindNearest(source, kPathEndExtents, start, startPoly) ||
        !mesh->FindNearest(target, kPathEndExtents, end, endPoly)) {
        return false;
    }
    // Both polygon references come from this same mesh, as FindPath requires.
    path.status = mesh->FindPath(start, startPoly, end, endPoly, path.corners);
    return path.status != NavMeshPathStatus::PathInvalid;
}

bool NavMesh::HasMesh() {
    return NavSystem::Instance().mesh() != nullptr;
}

// Starting at 1 makes an empty list or a single corner measure 0.
float NavMesh::PathLength(const std::vector<Vector3>& corners) {
    float total = 0.f;
    for (size_t i = 1; i < corners.size(); ++i)
        total += Vector3::Distance(corners[i - 1], corners[i]);
    return total;
}
