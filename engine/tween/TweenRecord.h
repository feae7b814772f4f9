#pragma once
// One tween's state inside TweenSystem's pool. Game code holds a Tween handle, never this.
// The fields every step reads come first and stay small; the callbacks sit apart (in
// TweenCallbacks) and are touched only when the hook bits say one is set.

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

enum class TweenKind : uint8_t {
    // The plain Vector3 writes first: the step has a short path for them.
    Move,           // world position
    LocalMove,      // local position
    Scale,          // local scale
    Jump,           // world position with hops
    LocalJump,      // local position with hops
    Rotate,         // world rotation
    LocalRotate,    // local rotation
    ShakeRotation,  // local rotation, shaken about its start
    Float,          // a float through a setter
    Vector,         // a Vector3 through a setter
    Delay,          // nothing but time (delayed calls)
};

// Which callbacks are set (TweenRecord::hooks).
enum TweenHook : uint8_t {
    kHookStart = 1,
    kHookUpdate = 2,
    kHookStepComplete = 4,
    kHookComplete = 8,
};

struct TweenCallback {
    std::function<void()> fn;
    ObjectId owner;  // skipped once this is destroyed; empty: no owner
};

struct TweenCallbacks {
    TweenCallback onStart, onUpdate, onStepComplete, onComplete;
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vector3()> getVector;
    std::function<void(const Vector3&)> setVector;
};

struct TweenRecord {
    uint32_t generation = 1;
    TweenKind kind = TweenKind::Delay;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    uint8_t hooks = 0;  // TweenHook bits
    // Set only by the pass, after a step found nothing special: a playing, started Move,
    // LocalMove or Scale with no delay left, no link and no callbacks. Such a tween takes the
    // short path next step. Anything that touches the tween from outside clears it.
    bool steady = false;
    bool reversed = false;  // this pass plays backwards (Yoyo); valid while steady
    bool alive = false;
    bool started = false;  // start values captured
    bool paused = false;
    bool complete = false;  // played to the end (alive only without auto-kill)
    bool relative = false;
    bool unscaled = false;
    bool autoKill = true;
    bool eulerPath = false;      // rotation interpolated through Euler angles (relative spins)
    bool quaternionEnd = false;  // rotation end given as a quaternion (qTo)
    bool fadeOut = true;         // shake
    int loops = 1;               // -1: endless
    uint32_t loopIndex = 0;      // current pass; only its parity is kept for endless loops
    uint32_t plays = 0;          // bumped by Restart and Rewind
    float duration = 0.f;
    float delay = 0.f;
    float delayLeft = 0.f;
    float loopTime = 0.f;  // seconds into the current pass
    ObjectId target;
    ObjectId link;
    Vector3 from{0.f, 0.f, 0.f};
    Vector3 to{0.f, 0.f, 0.f};  // end value; for shakes the strength per axis
    Quaternion qFrom;
    Quaternion qTo;
    float jumpPower = 0.f;
    int jumps = 1;
    int vibrato = 10;
    float randomness = 90.f;
    uint32_t seed = 0;
    TweenCallbacks* calls = nullptr;  // this slot's callbacks, fixed for the slot's life
};
