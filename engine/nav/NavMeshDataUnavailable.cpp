// The navigation mesh of a build without Detour (the browser build: Debian has no Detour
// source for emcc). Nothing is baked, so agents keep to the "no mesh" behaviour the engine
// already has for scenes without walkable ground, and the log says why.

#include "engine/nav/NavMeshData.h"

NavMeshData::~NavMeshData() = default;

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavMeshBuildSettings&,
                                                const std::vector<NavMeshBuildBox>&,
                                                std::string& error) {
    error = "this build has no navigation mesh support (Detour is missing)";
    return nullptr;
}

bool NavMeshData::FindNearest(const Vector3&, const Vector3&, Vector3&, PolyRef& poly) const {
    poly = 0;
    return false;
}

NavMeshPathStatus NavMeshData::FindPath(const Vector3&, PolyRef, const Vector3&, PolyRef,
                                        std::vector<Vector3>& corners) const {
    corners.clear();
    return NavMeshPathStatus::PathInvalid;
}

Vector3 NavMeshData::MoveAlongSurface(const Vector3& start, PolyRef&, const Vector3&) const {
    return start;
}

int NavMeshData::polygonCount() const {
    return 0;
}
