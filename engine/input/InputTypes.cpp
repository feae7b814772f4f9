/*
 * Makes both stick components known to the registry, each under its class name.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/FloatingJoystick.h"
#include "engine/input/Joystick.h"
#include "engine/scene/Registry.h"

void RegisterInputTypes(Registry& registry) {
    registry.Add<Joystick>("Joystick");
    registry.Add<FloatingJoystick>("FloatingJoystick");
}
