/*
 * Lists the mesh, its material and the transparent flag as named fields for the registry.
 */
#include "engine/render/MeshRenderer.h"

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material)
        .Field("transparent", &MeshRenderer::transparent);
}
