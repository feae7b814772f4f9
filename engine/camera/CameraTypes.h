#pragma once

class Registry;

// Camera, VirtualCamera, CameraBrain and CameraStateDriver with their records.
void RegisterCameraTypes(Registry& registry);
