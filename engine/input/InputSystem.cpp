/*
 * Turns the raw events queued in InputFeed into one steady state per frame: button and key flags,
 * pointers and the touch list. EnsureLatched guards Latch, which ages the old state, lets
 * ApplyFeed drain the queue through Apply, then derives touches and mouse button 0 from the
 * pointers. Apply reports whether an event is a transition, and ApplyFeed uses that answer to send
 * a control's second change back to the feed for the next latch.
 */
#include "engine/input/InputSystem.h"

#include <set>
#include <utility>

#include "engine/input/VirtualAxes.h"

namespace {
using InputKind = InputFeed::Event::Kind;

// Which control an event belongs to: (class, id), class 0 pointers, 1 mouse buttons, 2 keys.
std::pair<int, int> ControlOf(const InputFeed::Event& e) {
    switch (e.kind) {
        case InputKind::PointerDown:
        case InputKind::PointerMove:
        case InputKind::PointerUp:
            return {0, e.id};
        case InputKind::ButtonDown:
        case InputKind::ButtonUp:
            return {1, e.id};
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            return {2, e.id};
        case InputKind::CancelAll:
            break;
    }
    return {-1, 0};
}
}  // namespace

InputSystem& InputSystem::Instance() {
    static InputSystem system;
    return system;
}

void InputSystem::Reset() {
    feed_.Clear();
    pointers_.clear();
    touches_.clear();
    mousePosition_ = Vector2(0.f, 0.f);
    mouseButtons_ = {};
    keys_ = {};
    latchedThisFrame_ = false;
    VirtualAxes::Clear();
}

// A second latch in the same frame would clear the down and up flags set by the first, before
// every reader had seen them.
void InputSystem::EnsureLatched() {
    if (latchedThisFrame_) return;
    Latch();
    latchedThisFrame_ = true;
}

InputSystem::Pointer* InputSystem::FindPointer(int id) {
    for (auto& p : pointers_) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

InputSystem::ButtonState InputSystem::mouseButton(int button) const {
    if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return {};
    return mouseButtons_[static_cast<size_t>(button)];
}

InputSystem::ButtonState InputSystem::key(KeyCode k) const {
    auto i = static_cast<size_t>(k);
    return i < keys_.size() ? keys_[i] : ButtonState{};
}

void InputSystem::CancelEverything() {
    for (auto& p : pointers_) {
        if (!p.down) continue;
        p.down = false;
        p.phase = TouchPhase::Canceled;
        p.changedThisLatch = true;
    }
    // Starts at 1 because Latch derives button 0 from pointer 0, which the loop above has already
    // canceled.
    for (size_t b = 1; b < mouseButtons_.size(); ++b) {
        if (mouseButtons_[b].held) mouseButtons_[b] = {false, false, true};
    }
    for (auto& k : keys_) {
        if (k.held) k = {false, false, true};
    }
}

// Applies one event. Returns whether it changed a control's held state (a transition); when
// transitions are not allowed, it applies nothing that would be one.
bool InputSystem::Apply(const InputFeed::Event& e, bool transitionAllowed) {
    // A control already in the wanted state, such as a repeated key down, gives false and changes
    // nothing. A barred transition gives true but is not applied, which tells ApplyFeed to hold
    // the event back.
    auto press = [&](ButtonState& s, bool down) {
        if (s.held == down) return false;
        if (!transitionAllowed) return true;
        s.held = down;
        (down ? s.down : s.up) = true;
        return true;
    };
    switch (e.kind) {
        case InputKind::PointerDown: {
            Pointer* p = FindPointer(e.id);
            if (p && p->down) {  // already held: a late duplicate, read as a move
                p->position = e.position;
                if (e.id == 0) mousePosition_ = e.position;
                return false;
            }
            if (!transitionAllowed) return true;
            if (!p) p = &pointers_.emplace_back();
            *p = Pointer{e.id, true, true, e.position, e.position, e.position, TouchPhase::Began};
            if (e.id == 0) mousePosition_ = e.position;
            return true;
        }
        case InputKind::PointerMove: {
            if (Pointer* p = FindPointer(e.id); p && p->down) p->position = e.position;
            if (e.id == 0) mousePosition_ = e.position;
            return false;
        }
        case InputKind::PointerUp: {
            Pointer* p = FindPointer(e.id);
            if (!p || !p->down) {
                if (e.id == 0) mousePosition_ = e.position;
                return false;
            }
            if (!transitionAllowed) return true;
            p->down = false;
            p->position = e.position;
            p->phase = TouchPhase::Ended;
            p->changedThisLatch = true;
            if (e.id == 0) mousePosition_ = e.position;
            return true;
        }
        case InputKind::ButtonDown:
        case InputKind::ButtonUp:
            return press(mouseButtons_[static_cast<size_t>(e.id)], e.kind == InputKind::ButtonDown);
        case InputKind::KeyDown:
        case InputKind::KeyUp:
            return press(keys_[static_cast<size_t>(e.id)], e.kind == InputKind::KeyDown);
        case InputKind::CancelAll:
            if (transitionAllowed) CancelEverything();
            return true;
    }
    return false;
}

// Example: down, up, down for pointer 0 while it is up. The first down applies and enters changed;
// the up is barred, so it goes into held and later; the last down finds held and waits too. The
// next latch applies the up, and the second down waits for the one after.
void InputSystem::ApplyFeed() {
    std::deque<InputFeed::Event> later;
    std::set<std::pair<int, int>> changed, held;
    bool everythingChanged = false;  // a cancel happened: any further transition waits
    bool barrier = false;            // a cancel must wait: so does everything after it
    for (const auto& e : feed_.Take()) {
        if (barrier) {
            later.push_back(e);
            continue;
        }
        if (e.kind == InputKind::CancelAll) {
            // Canceling now would overwrite a press or release made in this latch before game code
            // could read it.
            if (!changed.empty()) {
                barrier = true;
                later.push_back(e);
                continue;
            }
            Apply(e, true);
            everythingChanged = true;
            continue;
        }
        auto control = ControlOf(e);
        // Moves wait as well, or one queued after a held-back release would overtake it.
        if (held.count(control)) {
            later.push_back(e);
            continue;
        }
        bool mayChange = !everythingChanged && !changed.count(control);
        if (Apply(e, mayChange)) {
            if (mayChange) {
                changed.insert(control);
            } else {
                held.insert(control);  // this and everything after it for the control wait
                later.push_back(e);
            }
        }
    }
    feed_.PutBack(std::move(later));
}

void InputSystem::Latch() {
    // Last frame's lifted fingers leave the list; one-frame flags clear.
    std::erase_if(pointers_, [](const Pointer& p) { return !p.down; });
    for (auto& p : pointers_) {
        // Saved before the feed is applied, so a finger going from (10, 10) to (14, 10) in this
        // latch gets a delta of (4, 0).
        p.previous = p.position;
        p.changedThisLatch = false;
    }
    for (auto& b : mouseButtons_)
        b.down = b.up = false;
    for (auto& k : keys_)
        k.down = k.up = false;

    if (feed_.pending() > 0) ApplyFeed();

    touches_.clear();
    for (auto& p : pointers_) {
        // Phases set in this latch (Began, Ended, Canceled) stand. Otherwise movement decides, so
        // last frame's Began becomes Moved or Stationary.
        if (!p.changedThisLatch) {
            p.phase = p.position != p.previous ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        Touch t;
        t.fingerId = p.id;
        t.position = p.position;
        // A finger pressed at (5, 5) and moved to (9, 5) within one latch reports position (9, 5)
        // but no delta.
        t.deltaPosition =
            p.phase == TouchPhase::Began ? Vector2(0.f, 0.f) : Vector2(p.position - p.previous);
        t.pressPosition = p.pressPosition;
        t.phase = p.phase;
        touches_.push_back(t);
    }

    // Button 0 has no events of its own, as the feed accepts only buttons 1 and 2. This must
    // follow ApplyFeed to see the new pointer state; with no pointer 0 all three flags are false.
    const Pointer* primary = FindPointer(0);
    ButtonState& left = mouseButtons_[0];
    left.held = primary && primary->down;
    left.down = primary && primary->changedThisLatch && primary->phase == TouchPhase::Began;
    left.up = primary && primary->changedThisLatch &&
              (primary->phase == TouchPhase::Ended || primary->phase == TouchPhase::Canceled);
}
