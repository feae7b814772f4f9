#pragma once
// The frame's input as game code reads it. Everything here was latched once for the frame by
// the input system (see InputFeed.h for how raw events become frame state), so every reader in
// a frame sees the same values.
//
// Coordinates: screen pixels, origin at the bottom left of the screen, x to the right, y up
// (as mainstream engines report them). Screen::width()/height() give the extent.
//
// Pointer: mouse button 0 is the primary pointer (the mouse's left button or the first
// finger); GetMouseButtonDown is true on the one frame it went down, GetMouseButton on every
// frame it is held (the down frame included), GetMouseButtonUp on the frame it was released.

#include <span>
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

class Input {
public:
    // Buttons: 0 primary, 1 right, 2 middle; others read false.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // z is always 0.
    static Vector3 mousePosition();

    // Fingers down this frame, plus those that ended this frame (phase Ended or Canceled).
    static int touchCount();
    // Out of range: logs an error and returns a Canceled touch at the origin.
    static Touch GetTouch(int index);
    // Valid until the next frame's latch.
    static std::span<const Touch> touches();

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Named virtual axes (VirtualAxes). Both read the stored value as written: the axes are set
    // by components, which do their own smoothing, so there is nothing to smooth here.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};
