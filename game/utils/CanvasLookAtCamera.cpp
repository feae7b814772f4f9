/*
 * Looks up the main camera anew each frame, so a change of camera is followed; without one the
 * rotation stays as it was.
 */
#include "game/utils/CanvasLookAtCamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/Transform.h"

namespace ZareVizEvado {

void CanvasLookAtCamera::Update() {
    if (Camera* cam = Camera::main()) transform()->LookAt(*cam->transform());
}

}  // namespace ZareVizEvado
