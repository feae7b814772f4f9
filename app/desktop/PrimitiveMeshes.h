#pragma once
// Vertex data of the primitive meshes, made on the CPU once and uploaded by the renderer.
// Sizes follow the usual editor primitives, so content sized for them looks right: a unit cube,
// a sphere of diameter 1, capsule and cylinder 2 tall and 1 across, a 10×10 plane facing up, a
// unit quad facing -Z, and a cone 1 tall with a base 1 across, standing on y = -0.5.

#include <cstdint>
#include <vector>

#include "engine/render/MeshRenderer.h"

struct MeshVertex {
    float position[3];
    float normal[3];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

class PrimitiveMeshes {
public:
    // Low: the round shapes cut half as finely, for pieces that cover few pixels.
    enum class Detail { Full, Low };
    static MeshData Build(PrimitiveMesh mesh, Detail detail = Detail::Full);
};
