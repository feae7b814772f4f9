/*
 * Builds tweens by asking TweenSystem for a slot and then filling in the record found through the
 * new handle. Creation writes nothing to the target: start values are read and hooks run once the
 * tween is stepped or completed, so callers can still adjust the handle after these calls.
 * Transform tweens share MakeTween, with MakeRotation and MakeJump adding their own fields on top.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace {

// A null target is logged under the caller's name and gives back a default handle instead of a
// tween. The end value is stored as given; Capture later decides whether it is absolute or an
// offset.
Tween MakeTween(const char* what, TweenKind kind, Transform* target, const Vector3& endValue,
                float duration) {
    if (!target) {
        Debug::LogError("{}: no target transform, nothing to tween", what);
        return {};
    }
    Tween t = TweenSystem::Instance().Create(kind, target, duration);
    if (TweenRecord* r = TweenSystem::Instance().Find(t)) r->to = endValue;
    return t;
}

// The zero passed as end value is not used: quaternionEnd makes Capture leave r.to alone and work
// with qTo.
Tween MakeRotation(const char* what, TweenKind kind, Transform* target, const Quaternion& end,
                   float duration) {
    Tween t = MakeTween(what, kind, target, Vector3::zero(), duration);
    if (TweenRecord* r = TweenSystem::Instance().Find(t)) {
        r->quaternionEnd = true;
        r->qTo = end;
    }
    return t;
}

Tween MakeJump(const char* what, TweenKind kind, Transform* target, const Vector3& endValue,
               float jumpPower, int numJumps, float duration) {
    Tween t = MakeTween(what, kind, target, endValue, duration);
    if (TweenRecord* r = TweenSystem::Instance().Find(t)) {
        r->jumpPower = jumpPower;
        // Hop multiplies time by this count, so zero would flatten the arc completely.
        r->jumps = std::max(1, numJumps);
    }
    return t;
}

}  // namespace

Tween Tweens::DOMove(Transform* target, const Vector3& endValue, float duration) {
    return MakeTween("DOMove", TweenKind::Move, target, endValue, duration);
}

Tween Tweens::DOLocalMove(Transform* target, const Vector3& endValue, float duration) {
    return MakeTween("DOLocalMove", TweenKind::LocalMove, target, endValue, duration);
}

Tween Tweens::DOJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps,
                     float duration) {
    return MakeJump("DOJump", TweenKind::Jump, target, endValue, jumpPower, numJumps, duration);
}

Tween Tweens::DOLocalJump(Transform* target, const Vector3& endValue, float jumpPower, int numJumps,
                          float duration) {
    return MakeJump("DOLocalJump", TweenKind::LocalJump, target, endValue, jumpPower, numJumps,
                    duration);
}

Tween Tweens::DOScale(Transform* target, const Vector3& endValue, float duration) {
    return MakeTween("DOScale", TweenKind::Scale, target, endValue, duration);
}

Tween Tweens::DOScale(Transform* target, float endValue, float duration) {
    return MakeTween("DOScale", TweenKind::Scale, target, Vector3(endValue, endValue, endValue),
                     duration);
}

// An absolute end is reached by slerp between the two rotations. If the tween is made relative,
// Capture switches to blending Euler angles, so a turn of 360 is really travelled.
Tween Tweens::DORotate(Transform* target, const Vector3& endEuler, float duration) {
    return MakeTween("DORotate", TweenKind::Rotate, target, endEuler, duration);
}

Tween Tweens::DOLocalRotate(Transform* target, const Vector3& endEuler, float duration) {
    return MakeTween("DOLocalRotate", TweenKind::LocalRotate, target, endEuler, duration);
}

Tween Tweens::DORotateQuaternion(Transform* target, const Quaternion& endValue, float duration) {
    return MakeRotation("DORotateQuaternion", TweenKind::Rotate, target, endValue, duration);
}

Tween Tweens::DOLocalRotateQuaternion(Transform* target, const Quaternion& endValue,
                                      float duration) {
    return MakeRotation("DOLocalRotateQuaternion", TweenKind::LocalRotate, target, endValue,
                        duration);
}

// The strength travels in the record's end value, one amount per axis, and ShakePoint scales each
// swing by it.
Tween Tweens::DOShakeRotation(Transform* target, float duration, const Vector3& strength,
                              int vibrato, float randomness, bool fadeOut) {
    Tween t = MakeTween("DOShakeRotation", TweenKind::ShakeRotation, target, strength, duration);
    if (TweenRecord* r = TweenSystem::Instance().Find(t)) {
        r->vibrato = vibrato;
        r->randomness = randomness;
        r->fadeOut = fadeOut;
        // Drawn once per tween, so two shakes differ while each one computes the same points on
        // every step.
        r->seed = Random::NextUInt();
    }
    return t;
}

Tween Tweens::DOShakeRotation(Transform* target, float duration, float strength, int vibrato,
                              float randomness, bool fadeOut) {
    return DOShakeRotation(target, duration, Vector3(strength, strength, strength), vibrato,
                           randomness, fadeOut);
}

// Has no target object, so unless a link is set on it, nothing but its own end or a kill stops it.
// The start is known here, so no getter is needed.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    Tween t = TweenSystem::Instance().Create(TweenKind::Float, nullptr, duration);
    if (TweenRecord* r = TweenSystem::Instance().Find(t)) {
        r->from.x = from;
        r->to.x = to;
        r->calls->setFloat = std::move(onValue);
    }
    return t;
}

// The wait is the tween's duration, not its delay, and the callback is its OnComplete. A delay of
// zero or less therefore fires on the first step, and killing the tween without completing it
// drops the call.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    Tween t = TweenSystem::Instance().Create(TweenKind::Delay, nullptr, delay);
    return t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(callback));
}

// With complete set, finite tweens jump to their end and fire OnComplete before they die.
int Tweens::Kill(const Object* target, bool complete) {
    return TweenSystem::Instance().Kill(target, complete);
}

bool Tweens::IsTweening(const Object* target) {
    return TweenSystem::Instance().IsTweening(target);
}
