#pragma once
// One finger as the frame sees it. Positions are screen pixels with the origin at the bottom
// left, like Input::mousePosition.

#include "engine/math/Vector3.h"

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // held and moved since the last frame
    Stationary,  // held without moving
    Ended,       // lifted this frame; gone from the list next frame
    Canceled,    // the system took the finger away (focus lost); gone next frame
};

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f, 0.f};
    Vector2 deltaPosition{0.f, 0.f};  // since the last frame; zero on Began
    Vector2 pressPosition{0.f, 0.f};  // where the finger went down
    TouchPhase phase = TouchPhase::Canceled;
    int tapCount = 1;
};
