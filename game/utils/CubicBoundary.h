/*
 * Describes a box by its centre and full sizes, and can either test a point against it or pull the
 * point into it. Both operations treat the three axes independently and pass half of each size to
 * the shared boundary helpers.
 */
#pragma once
// An axis-aligned box: the rectangle test plus z within centerZ ± length/2.

#include "engine/scene/Registry.h"
#include "game/utils/BoundaryMath.h"

namespace ZareVizEvado {

class CubicBoundary {
public:
    // The centre is the middle of the box, not a corner: centerX 2 with width 6 spans x from -1 to
    // 5.
    float centerX = 0.f, centerY = 0.f, centerZ = 0.f;
    float width = 0.f, height = 0.f, length = 0.f;

    // Gives a box of zero size at the origin, so the sizes need setting before use.
    CubicBoundary() = default;
    CubicBoundary(float centerX_, float centerY_, float centerZ_, float width_, float height_,
                  float length_)
        : centerX(centerX_),
          centerY(centerY_),
          centerZ(centerZ_),
          width(width_),
          height(height_),
          length(length_) {}

    bool Validate(float x, float y, float z) const {
        using namespace boundary_detail;
        return Inside(x, centerX, width / 2) && Inside(y, centerY, height / 2) &&
               Inside(z, centerZ, length / 2);
    }
    // Changes the caller's variables in place. In that same box an x of 8 becomes 5, while y and z
    // are judged only by their own ranges.
    void Clamp(float& x, float& y, float& z) const {
        using namespace boundary_detail;
        ClampInto(x, centerX, width / 2);
        ClampInto(y, centerY, height / 2);
        ClampInto(z, centerZ, length / 2);
    }

    static void Describe(TypeBuilder<CubicBoundary>& t) {
        t.Field("centerX", &CubicBoundary::centerX)
            .Field("centerY", &CubicBoundary::centerY)
            .Field("centerZ", &CubicBoundary::centerZ)
            .Field("width", &CubicBoundary::width)
            .Field("height", &CubicBoundary::height)
            .Field("length", &CubicBoundary::length);
    }
};

}  // namespace ZareVizEvado
