#pragma once
// An axis-aligned rectangle, x within centerX ± width/2 and y within centerY ± height/2.

#include "engine/scene/Registry.h"
#include "game/utils/BoundaryMath.h"

namespace ZareVizEvado {

class RectangleBoundary {
public:
    float centerX = 0.f, centerY = 0.f, width = 0.f, height = 0.f;

    RectangleBoundary() = default;
    RectangleBoundary(float centerX_, float centerY_, float width_, float height_)
        : centerX(centerX_), centerY(centerY_), width(width_), height(height_) {}

    bool Validate(float x, float y) const {
        using namespace boundary_detail;
        return Inside(x, centerX, width / 2) && Inside(y, centerY, height / 2);
    }
    // Moves the point onto the nearest edge when it lies outside.
    void Clamp(float& x, float& y) const {
        using namespace boundary_detail;
        ClampInto(x, centerX, width / 2);
        ClampInto(y, centerY, height / 2);
    }

    static void Describe(TypeBuilder<RectangleBoundary>& t) {
        t.Field("centerX", &RectangleBoundary::centerX)
            .Field("centerY", &RectangleBoundary::centerY)
            .Field("width", &RectangleBoundary::width)
            .Field("height", &RectangleBoundary::height);
    }
};

}  // namespace ZareVizEvado
