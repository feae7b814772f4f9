#pragma once
// Handle to one running tween: a slot index and a generation, like Ref. It stays safe to use
// after the tween ended (completed and auto-killed, killed, or its target destroyed): every
// call on a dead handle does nothing and every query answers false.
//
// Options chain and apply at once; options that shape the start (delay, relative) only count
// until the tween starts:
//
//   Tweens::DOScale(t, 1.f, 0.3f).SetEase(Ease::OutBounce).SetDelay(0.2f).OnComplete(fn);
//
// Start values (where a move starts from, what a relative scale adds to) are read when the
// tween starts, at the end of its delay, and kept for Restart and Rewind.
//
// Callbacks run on the main thread inside TweenSystem's pass (or inside Complete/Kill). None
// runs once the target (or the SetLink object) is destroyed: the tween dies quietly instead.
// A callback that touches some other object should name it as its owner
// (OnComplete(this, fn)); it is then skipped once that owner is gone.

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Ease.h"

// What a looping tween does at the end of each pass.
enum class LoopType {
    Restart,  // jump back to the start value and play forward again
    Yoyo,     // play backwards, then forwards, …
};
CHITIN_ENUM(LoopType, "Restart", "Yoyo");

class Tween {
public:
    Tween() = default;  // a null handle

    // Generic tweens of any value: getter is read once when the tween starts, setter is called
    // every step. The tween is linked to target (may be null: then it lives until it ends).
    static Tween To(Object* target, std::function<float()> getter,
                    std::function<void(float)> setter, float endValue, float duration);
    static Tween To(Object* target, std::function<Vector3()> getter,
                    std::function<void(const Vector3&)> setter, const Vector3& endValue,
                    float duration);

    Tween SetEase(Ease ease);
    // Seconds before the tween starts; also waited again by Restart.
    Tween SetDelay(float seconds);
    // The end value is an offset from the start value.
    Tween SetRelative(bool relative = true);
    // True: advance with unscaled time, so the tween runs while the game is paused.
    Tween SetUpdate(bool ignoreTimeScale);
    // loops: passes to play, -1 for endless; 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    // False keeps a finished tween alive for Restart/Rewind (default true).
    Tween SetAutoKill(bool autoKill);
    // Also dies with this object (besides its target).
    Tween SetLink(const Object* link);

    // Once, when the delay has elapsed.
    Tween OnStart(std::function<void()> fn);
    Tween OnStart(const Object* owner, std::function<void()> fn);
    // Every step, after the new value was applied.
    Tween OnUpdate(std::function<void()> fn);
    Tween OnUpdate(const Object* owner, std::function<void()> fn);
    // At the end of each loop pass (once per step at most).
    Tween OnStepComplete(std::function<void()> fn);
    Tween OnStepComplete(const Object* owner, std::function<void()> fn);
    // When the last loop ends, or on Complete().
    Tween OnComplete(std::function<void()> fn);
    Tween OnComplete(const Object* owner, std::function<void()> fn);

    // Stops the tween where it is; with complete, first jumps to the end and calls OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end value (of the last loop) and calls OnComplete. No effect on endless loops.
    void Complete();
    void Pause();
    void Play();
    // Back to the start value (after the delay again) and playing.
    void Restart();
    // Back to the start value, paused.
    void Rewind();

    // Alive: not killed, not auto-killed, target alive. A finished tween without auto-kill is
    // still active.
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    // Finished and kept alive by SetAutoKill(false); an auto-killed tween is no longer active.
    bool IsComplete() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;

private:
    friend class TweenSystem;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

    uint32_t slot_ = 0;  // slot index + 1; 0 is the null handle
    uint32_t generation_ = 0;
};
