/*
 * Turns pointer events into a direction of at most unit length. The constructor hooks the three
 * handlers to the base class's events: a press places the base, each update measures the finger
 * against that base, and a release zeroes the direction. The latest reader publishes itself
 * through instance.
 */
#include "game/player/JoyStickInput.h"

#include <cmath>

namespace CharacterController3 {

JoyStickInput::JoyStickInput(float radius_, bool isStatic_, bool isResetDirection_)
    : isStatic(isStatic_), isResetDirection(isResetDirection_), radius(radius_) {
    instance = this;
    OnPointerDown += [this](Vector3 p) { PointerDown(p); };
    OnPointerUp += [this](Vector3 p) { PointerUp(p); };
    OnPointerUpdate += [this](Vector3 p) { PointerUpdate(p); };
}

JoyStickInput::~JoyStickInput() {
    if (instance == this) instance = nullptr;  // the image must not read a dead reader
}

void JoyStickInput::PointerDown(Vector3 position) {
    Vector2 p{position.x, position.y};
    if (isResetDirection) {
        Vector2& d = m_JoystickDirection;
        if (d.x * d.x + d.y * d.y < 1e-10f) {
            m_JoystickPosition = p;
            m_JoystickHandlePosition = p;
        } else {
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            d = len > 1e-5f ? Vector2{d.x / len * 0.05f, d.y / len * 0.05f} : Vector2{0.f, 0.f};
            m_JoystickPosition = {p.x - d.x, p.y - d.y};
            m_JoystickHandlePosition = m_JoystickPosition;
        }
    } else {
        // The base is set back by the current direction, so an update at the same point yields
        // that direction again: with radius 120 and direction (0.5, 0) it lies 60 pixels left of
        // the finger. After a release the direction is zero and the base lands under the finger.
        m_JoystickPosition = {p.x - m_JoystickDirection.x * radius,
                              p.y - m_JoystickDirection.y * radius};
        m_JoystickHandlePosition = p;
    }
}

void JoyStickInput::PointerUpdate(Vector3 position) {
    // A zero radius would divide by 0; such a stick just reads centred.
    if (!(radius > 0.f)) {
        m_JoystickDirection = {0.f, 0.f};
        return;
    }
    Vector2 d{position.x - m_JoystickPosition.x, position.y - m_JoystickPosition.y};
    Vector2 dir{d.x / radius, d.y / radius};
    float a = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (a > 1.f) {
        dir = {dir.x / a, dir.y / a};
        if (!isStatic) {
            // With radius 120 and the finger 180 pixels to the right, the length 1.5 is cut to 1
            // and the base moves 60 pixels right, which puts the finger back on the rim.
            float pull = std::sqrt(d.x * d.x + d.y * d.y) - radius;
            m_JoystickPosition = {m_JoystickPosition.x + dir.x * pull,
                                  m_JoystickPosition.y + dir.y * pull};
        }
    }
    m_JoystickDirection = dir;
    m_JoystickHandlePosition = {dir.x * radius, dir.y * radius};
}

void JoyStickInput::PointerUp(Vector3) {
    m_JoystickDirection = {0.f, 0.f};
}

}  // namespace CharacterController3
