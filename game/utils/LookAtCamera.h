#pragma once
// Stays where it is and turns to a fixed angle.

#include "engine/math/Vector3.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

class LookAtCamera : public CameraState {
public:
    Vector3 lookOffset{0.f, 0.f, 0.f};
    float lookSpeed = 5.f;

    void UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                      float deltaTime) override;

    static void Describe(TypeBuilder<LookAtCamera>& t);
};

}  // namespace ZareVizEvado::CameraController
