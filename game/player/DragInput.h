#pragma once
// This frame's finger movement in half-screen units (not a running total).

#include "game/player/PointerInput.h"

namespace CharacterController3 {

class DragInput : public PointerInput {
public:
    float sensitivity = 1.f;
    Vector3 prevPosition{0.f, 0.f, 0.f};

    explicit DragInput(float sensitivity);

    float Horizontal() const { return horizontal_; }
    float Vertical() const { return vertical_; }

    void PointerDown(Vector3 position);
    void PointerUpdate(Vector3 position);
    void PointerUp(Vector3 position);

private:
    float horizontal_ = 0.f;
    float vertical_ = 0.f;
};

}  // namespace CharacterController3
