/*
 * Packs the component's local box, its object's world matrix and a walkable flag into the baker's
 * input, and registers the fields for content.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/scene/Transform.h"

NavMeshBuildBox NavMeshSource::ToBuildBox() const {
    NavMeshBuildBox box;
    box.localToWorld = transform()->localToWorldMatrix();
    box.center = center;
    box.size = size;
    box.walkable = kind == NavMeshSourceKind::Walkable;
    return box;
}

void NavMeshSource::Describe(TypeBuilder<NavMeshSource>& t) {
    t.Field("kind", &NavMeshSource::kind)
        .Field("center", &NavMeshSource::center)
        .Field("size", &NavMeshSource::size);
}
