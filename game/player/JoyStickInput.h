#pragma once
// A virtual stick read from the primary pointer: the base sits where the finger went down, the
// direction is the finger's offset over the radius, at most unit length. A dynamic stick drags
// its base along when the finger goes past the rim; a static one keeps it.

#include "engine/math/Vector3.h"
#include "game/player/PointerInput.h"

namespace CharacterController3 {

class JoyStickInput : public PointerInput {
public:
    Vector2 m_JoystickDirection{0.f, 0.f};
    Vector2 m_JoystickPosition{0.f, 0.f};        // base centre, screen pixels
    Vector2 m_JoystickHandlePosition{0.f, 0.f};  // handle offset from the base, pixels
    bool isStatic = false;
    bool isResetDirection = false;
    float radius = 120.f;

    // The reader made last (its owner's), for the stick image.
    static inline JoyStickInput* instance = nullptr;

    JoyStickInput(float radius, bool isStatic, bool isResetDirection);
    ~JoyStickInput() override;
    JoyStickInput(const JoyStickInput&) = delete;
    JoyStickInput& operator=(const JoyStickInput&) = delete;

    Vector2 JoystickDirection() const { return m_JoystickDirection; }
    Vector2 JoystickPosition() const { return m_JoystickPosition; }
    Vector2 JoystickHandlePosition() const { return m_JoystickHandlePosition; }
    float Radius() const { return radius; }

    void PointerDown(Vector3 position);
    void PointerUpdate(Vector3 position);
    void PointerUp(Vector3 position);
};

}  // namespace CharacterController3
