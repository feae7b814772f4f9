#pragma once
// Despite the name, a cube of half side radius: each coordinate is tested on its own axis.
// Level data was tuned against that test, so it stays.

#include "engine/scene/Registry.h"
#include "game/utils/BoundaryMath.h"

namespace ZareVizEvado {

class SphereBoundary {
public:
    float centerX = 0.f, centerY = 0.f, centerZ = 0.f, radius = 0.f;

    SphereBoundary() = default;
    SphereBoundary(float centerX_, float centerY_, float centerZ_, float radius_)
        : centerX(centerX_), centerY(centerY_), centerZ(centerZ_), radius(radius_) {}

    bool Validate(float x, float y, float z) const {
        using namespace boundary_detail;
        return Inside(x, centerX, radius) && Inside(y, centerY, radius) &&
               Inside(z, centerZ, radius);
    }
    void Clamp(float& x, float& y, float& z) const {
        using namespace boundary_detail;
        ClampInto(x, centerX, radius);
        ClampInto(y, centerY, radius);
        ClampInto(z, centerZ, radius);
    }

    static void Describe(TypeBuilder<SphereBoundary>& t) {
        t.Field("centerX", &SphereBoundary::centerX)
            .Field("centerY", &SphereBoundary::centerY)
            .Field("centerZ", &SphereBoundary::centerZ)
            .Field("radius", &SphereBoundary::radius);
    }
};

}  // namespace ZareVizEvado
