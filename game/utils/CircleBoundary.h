#pragma once
// Like SphereBoundary, a square of half side radius in x and y. It only clamps.

#include "engine/scene/Registry.h"
#include "game/utils/BoundaryMath.h"

namespace ZareVizEvado {

class CircleBoundary {
public:
    float centerX = 0.f, centerY = 0.f, radius = 0.f;

    CircleBoundary() = default;
    CircleBoundary(float centerX_, float centerY_, float radius_)
        : centerX(centerX_), centerY(centerY_), radius(radius_) {}

    void Clamp(float& x, float& y) const {
        using namespace boundary_detail;
        ClampInto(x, centerX, radius);
        ClampInto(y, centerY, radius);
    }

    static void Describe(TypeBuilder<CircleBoundary>& t) {
        t.Field("centerX", &CircleBoundary::centerX)
            .Field("centerY", &CircleBoundary::centerY)
            .Field("radius", &CircleBoundary::radius);
    }
};

}  // namespace ZareVizEvado
