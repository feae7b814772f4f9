/*
 * Ties each camera component class to its string name in the registry passed in;
 * CameraStateInstruction gets no entry of its own here, only its Describe.
 */
#include "engine/camera/CameraTypes.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraStateDriver.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Registry.h"

void RegisterCameraTypes(Registry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<VirtualCamera>("VirtualCamera");
    registry.Add<CameraBrain>("CameraBrain");
    registry.Add<CameraShake>("CameraShake");
    registry.Add<CameraStateDriver>("CameraStateDriver");
}
