/*
 * Measures each pointer update against the position left by the press or update before it, and
 * zeroes both axes on release.
 */
#include "game/player/DragInput.h"

#include "engine/input/Screen.h"

namespace CharacterController3 {

DragInput::DragInput(float sensitivity_) : sensitivity(sensitivity_) {
    OnPointerDown += [this](Vector3 p) { PointerDown(p); };
    OnPointerUp += [this](Vector3 p) { PointerUp(p); };
    OnPointerUpdate += [this](Vector3 p) { PointerUpdate(p); };
}

void DragInput::PointerDown(Vector3 position) {
    prevPosition = position;
}

void DragInput::PointerUpdate(Vector3 position) {
    // On a 1000-pixel-wide screen a 50-pixel move at sensitivity 1 gives 50 / 500 = 0.1.
    horizontal_ = (position.x - prevPosition.x) * sensitivity / (Screen::width() * 0.5f);
    vertical_ = (position.y - prevPosition.y) * sensitivity / (Screen::height() * 0.5f);
    prevPosition = position;
}

void DragInput::PointerUp(Vector3) {
    horizontal_ = 0.f;
    vertical_ = 0.f;
}

}  // namespace CharacterController3
