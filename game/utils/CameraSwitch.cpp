/*
 * Reaches the rig through CameraController's static callbacks, so a switch needs no reference to
 * it. While no controller has filled them in, the calls do nothing.
 */
#include "game/utils/CameraSwitch.h"

#include "game/utils/CameraController.h"
#include "game/utils/CameraState.h"

namespace ZareVizEvado::CameraController {

void CameraSwitch::Active() {
    if (CameraController::anyCamera) CameraController::anyCamera(cameraState.get(), target.get());
}

void CameraSwitch::OnEnable() {
    if (autoActive) Active();
}

// The reset does not depend on autoActive, so it also follows a push made by calling Active
// directly.
void CameraSwitch::OnDisable() {
    if (CameraController::resetToDefaultCamera) CameraController::resetToDefaultCamera();
}

void CameraSwitch::Describe(TypeBuilder<CameraSwitch>& t) {
    t.Field("autoActive", &CameraSwitch::autoActive)
        .Field("target", &CameraSwitch::target)
        .Field("cameraState", &CameraSwitch::cameraState)
        .Method("Active", &CameraSwitch::Active);
}

}  // namespace ZareVizEvado::CameraController
