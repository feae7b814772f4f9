#pragma once
// Pushes a camera state on the rig while its object is on (when autoActive), or when Active()
// is called; switching the object off returns the rig to its default camera.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Transform;

namespace ZareVizEvado::CameraController {

class CameraState;

class CameraSwitch : public Component {
public:
    bool autoActive = true;
    Ref<Transform> target;
    Ref<CameraState> cameraState;

    void Active();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<CameraSwitch>& t);
};

}  // namespace ZareVizEvado::CameraController
