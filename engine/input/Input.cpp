/*
 * Answers game code's input queries from the InputSystem singleton and, for named axes, from
 * VirtualAxes. It stores nothing itself.
 */
#include "engine/input/Input.h"

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualAxes.h"

bool Input::GetMouseButtonDown(int button) {
    return InputSystem::Instance().mouseButton(button).down;
}
bool Input::GetMouseButton(int button) {
    return InputSystem::Instance().mouseButton(button).held;
}
bool Input::GetMouseButtonUp(int button) {
    return InputSystem::Instance().mouseButton(button).up;
}

Vector3 Input::mousePosition() {
    Vector2 p = InputSystem::Instance().mousePosition();
    return {p.x, p.y, 0.f};
}

int Input::touchCount() {
    return static_cast<int>(InputSystem::Instance().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = InputSystem::Instance().touches();
    // Compared as signed, so -1 is refused here; cast to size_t first, it would become a huge
    // index.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Debug::LogError("Input.GetTouch: index {} out of range ({} touches)", index, t.size());
        return Touch{};
    }
    return t[static_cast<size_t>(index)];
}

std::span<const Touch> Input::touches() {
    return InputSystem::Instance().touches();
}

bool Input::GetKeyDown(KeyCode key) {
    return InputSystem::Instance().key(key).down;
}
bool Input::GetKey(KeyCode key) {
    return InputSystem::Instance().key(key).held;
}
bool Input::GetKeyUp(KeyCode key) {
    return InputSystem::Instance().key(key).up;
}

bool Input::anyKey() {
    // Checks codes from 1 up to, but not including, Count and stops at the first held key.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        if (GetKey(static_cast<KeyCode>(k))) return true;
    }
    // Button 0 follows pointer 0, so the first finger counts here while other fingers do not.
    return GetMouseButton(0) || GetMouseButton(1) || GetMouseButton(2);
}

// Reads the one-frame down flags, so a key held since an earlier frame does not count.
bool Input::anyKeyDown() {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        if (GetKeyDown(static_cast<KeyCode>(k))) return true;
    }
    return GetMouseButtonDown(0) || GetMouseButtonDown(1) || GetMouseButtonDown(2);
}

float Input::GetAxis(std::string_view name) {
    return VirtualAxes::Get(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return VirtualAxes::Get(name);
}
