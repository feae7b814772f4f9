#pragma once
// A position, rotation and scale kept apart from any transform.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

struct LocationTransform {
    Vector3 Position{0.f, 0.f, 0.f};
    Quaternion Rotation = Quaternion::identity();
    Vector3 Scale{1.f, 1.f, 1.f};

    static void Describe(TypeBuilder<LocationTransform>& t) {
        t.Field("Position", &LocationTransform::Position)
            .Field("Rotation", &LocationTransform::Rotation)
            .Field("Scale", &LocationTransform::Scale);
    }
};

}  // namespace ZareVizEvado
