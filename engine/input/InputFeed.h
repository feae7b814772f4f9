#pragma once
// Where raw input enters the engine. The desktop front end (mouse, touch, keyboard) and the
// scenario runner (scripted taps and drags) push events here at any time; the input system
// applies the queue once per frame, before Update, so a frame sees one consistent state.
//
// Pointers: pointer 0 is the primary one: the mouse's left button on the desktop, or the first
// finger. Mouse button 0 and Input::mousePosition follow pointer 0; every pointer that is down,
// pointer 0 included, is also reported as a touch with fingerId = pointer id, so code that asks
// for touches works with a mouse too. Moving pointer 0 while it is up only moves mousePosition.
//
// One transition per control per frame: if the queue holds a down and an up for the same
// pointer, button or key, the down is seen this frame and the up (with everything after it for
// that control) next frame. A tap shorter than a frame therefore still reads as
// GetMouseButtonDown on one frame and GetMouseButtonUp on the next.

#include <deque>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector3.h"

class InputFeed {
public:
    // Screen pixels, origin at the bottom left.
    void PointerDown(Vector2 position, int pointerId = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    void PointerUp(Vector2 position, int pointerId = 0);
    // The mouse's other buttons (1 right, 2 middle); button 0 is pointer 0.
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Focus lost: every held finger ends as Canceled, buttons and keys are released.
    void CancelAll();

    size_t pending() const { return queue_.size(); }
    void Clear() { queue_.clear(); }

    struct Event {
        enum class Kind {
            PointerDown,
            PointerMove,
            PointerUp,
            ButtonDown,
            ButtonUp,
            KeyDown,
            KeyUp,
            CancelAll
        };
        Kind kind = Kind::PointerMove;
        int id = 0;  // pointer id, mouse button or key code
        Vector2 position{0.f, 0.f};
    };
    // The input system takes the whole queue and puts back what must wait a frame.
    std::deque<Event> Take();
    void PutBack(std::deque<Event> events);

private:
    void Push(Event e);
    std::deque<Event> queue_;
};
