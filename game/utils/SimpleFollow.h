#pragma once
// Closes in on the target to one unit short of it and turns with it.

#include "engine/math/Vector3.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

class SimpleFollow : public CameraState {
public:
    Vector3 posOffset{0.f, 0.f, 0.f};
    Vector3 lookOffset{0.f, 0.f, 0.f};
    float followSpeed = 5.f;
    float lookSpeed = 5.f;
    Vector3 dir{0.f, 0.f, 0.f};  // run time: camera to target, unit length

    void UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                      float deltaTime) override;

    static void Describe(TypeBuilder<SimpleFollow>& t);
};

}  // namespace ZareVizEvado::CameraController
