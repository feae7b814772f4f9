#pragma once
// The rig's transforms and the step time of the current update, handed to the camera states.

#include "engine/core/Ref.h"
#include "engine/scene/Registry.h"

class Transform;

namespace ZareVizEvado::CameraController {

// Which axes FollowAxis follows: bit flags.
struct AxisMask {
    enum : int { X = 1, Y = 2, Z = 4 };
};

enum class UpdateType { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

struct CameraData {
    Ref<Transform> target;  // what the camera follows
    Ref<Transform> pivot;   // between the rig and the camera
    Ref<Transform> camera;  // the camera's own transform
    float deltaTime = 0.f;

    static void Describe(TypeBuilder<CameraData>& t) {
        t.Field("target", &CameraData::target)
            .Field("pivot", &CameraData::pivot)
            .Field("camera", &CameraData::camera)
            .Field("deltaTime", &CameraData::deltaTime);
    }
};

}  // namespace ZareVizEvado::CameraController

CHITIN_ENUM(ZareVizEvado::CameraController::UpdateType, "Update", "FixedUpdate", "LateUpdate");
