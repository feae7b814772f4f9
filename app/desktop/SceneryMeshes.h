#pragma once
// Low-poly models for the scenery: thousands of tufts and stones are drawn a frame, so they get
// a few dozen triangles each instead of the primitives' smooth thousand. Same sizes as the
// primitives they stand in for (sphere 1 across, cone 1 tall on y = -0.5, cylinder 2 tall).
// Also the tiling ground texture the ground and path shading sample.

#include <cstdint>
#include <vector>

#include "app/desktop/PrimitiveMeshes.h"

class SceneryMeshes {
public:
    enum Kind { Blob, Blade, Stem, kCount };
    static MeshData Build(Kind kind);

    static constexpr int kGroundTextureSize = 256;
    // RGBA, tiling: r large soil patches, g fine blade-and-grit detail, b small stones.
    static std::vector<uint8_t> GroundTexture();
    // The next mip level of a square RGBA image: each pixel the mean of a 2 × 2 block.
    static std::vector<uint8_t> HalveTexture(const std::vector<uint8_t>& rgba, int size);
};
