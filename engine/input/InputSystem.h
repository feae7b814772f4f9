#pragma once
// Latches the frame's input: once per frame, before Update, it applies the feed's queue and
// computes what Input reports for the whole frame (down/held/up flags, touches and phases).
//
// Install once: Engine::Get().AddSystem(&InputSystem::Instance()). The UI event system also
// asks for the latch before it dispatches pointer events, so the order of the two systems in
// the engine does not matter, and the latch happens once per frame either way.
//
// Fixed steps run before the latch, so FixedUpdate sees the previous frame's input.

#include <array>
#include <vector>

#include "engine/input/InputFeed.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/scene/EngineSystem.h"

class InputSystem final : public EngineSystem {
public:
    static InputSystem& Instance();

    InputFeed& feed() { return feed_; }

    void BeginFrame() override { MarkFrameStart(); }
    void LatchInput() override { EnsureLatched(); }
    // Clears held state, the queue and the virtual axes.
    void Reset() override;

    void MarkFrameStart() { latchedThisFrame_ = false; }
    void EnsureLatched();
    // Applies the queue now, whatever the frame; for tools that drive input without Tick.
    void Latch();

    // What Input reads.
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 mousePosition() const { return mousePosition_; }
    ButtonState mouseButton(int button) const;
    ButtonState key(KeyCode key) const;

private:
    InputSystem() = default;

    struct Pointer {
        int id = 0;
        bool down = false;
        bool changedThisLatch = false;  // its phase was set by an event of this latch
        Vector2 position{0.f, 0.f};
        Vector2 previous{0.f, 0.f};
        Vector2 pressPosition{0.f, 0.f};
        TouchPhase phase = TouchPhase::Began;
    };

    Pointer* FindPointer(int id);
    bool Apply(const InputFeed::Event& e, bool transitionAllowed);
    void ApplyFeed();  // the queued events, one transition per control; the rest waits
    void CancelEverything();

    InputFeed feed_;
    std::vector<Pointer> pointers_;  // in the order they went down
    std::vector<Touch> touches_;
    Vector2 mousePosition_{0.f, 0.f};
    std::array<ButtonState, 3> mouseButtons_{};
    std::array<ButtonState, static_cast<size_t>(KeyCode::Count)> keys_{};
    bool latchedThisFrame_ = false;
};
