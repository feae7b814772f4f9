#pragma once
// Follows the target along the chosen axes only, keeping the camera's own coordinate on the
// others, and turns to a fixed angle.

#include "engine/math/Vector3.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

class FollowAxis : public CameraState {
public:
    Vector3 posOffset{0.f, 0.f, 0.f};   // the pivot's local position
    Vector3 lookOffset{0.f, 0.f, 0.f};  // Euler angles, degrees
    float followSpeed = 5.f;
    float lookSpeed = 5.f;
    int axis = AxisMask::X | AxisMask::Y | AxisMask::Z;

    void UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                      float deltaTime) override;

    static void Describe(TypeBuilder<FollowAxis>& t);
};

}  // namespace ZareVizEvado::CameraController
