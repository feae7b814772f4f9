#pragma once
// The stick the open world uses: a Joystick that starts in Floating mode.

#include "engine/ui/Joystick.h"

class FloatingJoystick final : public Joystick {
public:
    FloatingJoystick() { joystickType = JoystickType::Floating; }

    static void Describe(TypeBuilder<FloatingJoystick>& t) { t.template Base<Joystick>(); }
};
