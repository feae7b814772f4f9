#pragma once
// What a pointer handler is told about the pointer. Positions are screen pixels, origin at the
// bottom left. Valid for the call only: handlers copy what they keep.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class GameObject;

struct PointerEventData {
    int pointerId = 0;                // finger id; -1 for a synthetic press (EventSystem::Click)
    Vector2 position{0.f, 0.f};       // where the pointer is now
    Vector2 delta{0.f, 0.f};          // movement since the last frame
    Vector2 pressPosition{0.f, 0.f};  // where it went down
    bool dragging = false;            // a drag began (moved past the drag threshold)
    bool eligibleForClick = false;    // released here, it would click
    bool useDragThreshold = true;     // a down handler clears it to get drags from the first pixel
    Ref<GameObject> pointerCurrentRaycast;  // topmost element under the pointer, if any
    Ref<GameObject> pointerPress;           // element that took the press
    Ref<GameObject> pointerDrag;            // element that takes the drag
};
