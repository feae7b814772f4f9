#pragma once
// Turns the engine's primary pointer into down / update / up events, polled once per frame by
// the behaviour that owns the reader.

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace CharacterController3 {

class PointerInput {
public:
    virtual ~PointerInput() = default;

    Event<Vector3> OnPointerDown;
    Event<Vector3> OnPointerUpdate;  // every held frame, the down frame included
    Event<Vector3> OnPointerUp;

    // Down, then held, then released, each with the pointer position in screen pixels.
    virtual void Calculate();
};

}  // namespace CharacterController3
