#pragma once
// The tween starters game code calls. Each returns a Tween handle for chaining options;
// transform tweens are linked to the transform and die with it. A null transform logs an error
// and returns a null handle (every call on it does nothing). Durations are in seconds; a
// duration of 0 (or less) finishes on the first step. Angles are in degrees.

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"

class Object;
class Transform;

class Tweens {
public:
    // Positions.
    static Tween DOMove(Transform* target, const Vector3& endValue, float duration);
    static Tween DOLocalMove(Transform* target, const Vector3& endValue, float duration);
    // Travels to endValue in numJumps hops of jumpPower height and lands exactly on it. The
    // ease shapes the travel; the hops keep even timing.
    static Tween DOJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps,
                        float duration);
    static Tween DOLocalJump(Transform* target, const Vector3& endValue, float jumpPower,
                             int numJumps, float duration);

    // Local scale. With SetRelative the value is added to the scale at the start.
    static Tween DOScale(Transform* target, const Vector3& endValue, float duration);
    static Tween DOScale(Transform* target, float endValue, float duration);

    // Rotations to Euler angles take the shortest way; with SetRelative the angles are added
    // to the start's Euler angles and interpolated as angles, so (0, 360, 0) spins once.
    static Tween DORotate(Transform* target, const Vector3& endEuler, float duration);
    static Tween DOLocalRotate(Transform* target, const Vector3& endEuler, float duration);
    static Tween DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration);
    static Tween DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue,
                                         float duration);

    // Shakes the local rotation by up to strength degrees per axis and returns exactly to the
    // rotation it had at the start. vibrato: swings per second; randomness (0 … 180): how far
    // each swing strays from plain back-and-forth; fadeOut: swings shrink towards the end.
    // The swings come from the engine's random source, so a seeded run repeats.
    static Tween DOShakeRotation(Transform* target, float duration, const Vector3& strength,
                                 int vibrato = 10, float randomness = 90.f, bool fadeOut = true);
    static Tween DOShakeRotation(Transform* target, float duration, float strength = 90.f,
                                 int vibrato = 10, float randomness = 90.f, bool fadeOut = true);

    // A float from → to, handed to onValue every step. Not linked to anything: use SetLink
    // to tie it to the object onValue writes to.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls callback after delay seconds, by default on unscaled time (it fires while the game
    // is paused), as the mainstream library does. SetLink ties it to an object.
    static Tween DelayedCall(float delay, std::function<void()> callback,
                             bool ignoreTimeScale = true);

    // Kills every tween of that target (or linked to it); a GameObject also covers its
    // Transform. With complete, each first jumps to its end and calls OnComplete.
    static int Kill(const Object* target, bool complete = false);
    static bool IsTweening(const Object* target);
};
