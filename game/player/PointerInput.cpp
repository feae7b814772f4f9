/*
 * Polls mouse button 0 and raises down, update and up in that order, all with one position
 * reading.
 */
#include "game/player/PointerInput.h"

#include "engine/input/Input.h"

namespace CharacterController3 {

void PointerInput::Calculate() {
    Vector3 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) OnPointerDown.Invoke(p);
    if (Input::GetMouseButton(0)) OnPointerUpdate.Invoke(p);
    if (Input::GetMouseButtonUp(0)) OnPointerUp.Invoke(p);
}

}  // namespace CharacterController3
