#include "engine/input/InputFeed.h"
#include "engine/math/IsFinite.h"

#include <cmath>

#include "engine/core/Debug.h"

namespace {
constexpr int kMaxPointerId = 31;    // more fingers than any phone reports
constexpr size_t kMaxQueued = 4096;  // a stalled frame must not grow the queue without end

}  // namespace

void InputFeed::Push(Event e) {
    // Releases always get in: a dropped one would leave a finger or key stuck down.
    bool release = e.kind == Event::Kind::PointerUp || e.kind == Event::Kind::ButtonUp ||
                   e.kind == Event::Kind::KeyUp || e.kind == Event::Kind::CancelAll;
    if (queue_.size() >= kMaxQueued && !release) {
        Debug::LogWarning("InputFeed: queue full; dropping an input event");
        return;
    }
    queue_.push_back(e);
}

void InputFeed::PointerDown(Vector2 position, int pointerId) {
    if (pointerId < 0 || pointerId > kMaxPointerId || !IsFinite(position)) {
        Debug::LogWarning("InputFeed: ignored pointer down (id {}, position {}, {})", pointerId,
                          position.x, position.y);
        return;
    }
    Push({Event::Kind::PointerDown, pointerId, position});
}

void InputFeed::PointerMove(Vector2 position, int pointerId) {
    if (pointerId < 0 || pointerId > kMaxPointerId || !IsFinite(position)) return;
    Push({Event::Kind::PointerMove, pointerId, position});
}

void InputFeed::PointerUp(Vector2 position, int pointerId) {
    if (pointerId < 0 || pointerId > kMaxPointerId) return;
    // A release must never be lost, even with a broken position: the finger would stay down.
    if (!IsFinite(position)) position = Vector2(0.f, 0.f);
    Push({Event::Kind::PointerUp, pointerId, position});
}

void InputFeed::MouseButtonDown(int button) {
    if (button < 1 || button > 2) return;
    Push({Event::Kind::ButtonDown, button, {}});
}

void InputFeed::MouseButtonUp(int button) {
    if (button < 1 || button > 2) return;
    Push({Event::Kind::ButtonUp, button, {}});
}

void InputFeed::KeyDown(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    Push({Event::Kind::KeyDown, static_cast<int>(key), {}});
}

void InputFeed::KeyUp(KeyCode key) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    Push({Event::Kind::KeyUp, static_cast<int>(key), {}});
}

void InputFeed::CancelAll() {
    Push({Event::Kind::CancelAll, 0, {}});
}

std::deque<InputFeed::Event> InputFeed::Take() {
    std::deque<Event> out;
    out.swap(queue_);
    return out;
}

void InputFeed::PutBack(std::deque<Event> events) {
    // Anything pushed meanwhile comes after what was held back.
    for (auto& e : queue_)
        events.push_back(e);
    queue_.swap(events);
}
