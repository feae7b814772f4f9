/*
 * Turns calls on a Tween handle into changes of the pooled TweenRecord it names. Each call looks
 * the record up again through TweenSystem and keeps no pointer to it; when the lookup fails,
 * options do nothing and queries answer false. To creates the record, the options write its fields
 * and return the handle for chaining, while ending and restarting are left to TweenSystem.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenSystem.h"

namespace {
TweenRecord* Rec(Tween t) {
    return TweenSystem::Instance().Find(t);
}

ObjectId IdOf(const Object* o) {
    return o ? o->id() : ObjectId{};
}

// The slot selects one of the four callbacks and hook is its matching bit, so the two must be
// passed as a pair. A second call for the same event replaces the first callback, and an empty fn
// removes it.
void SetHook(TweenRecord* r, TweenHook hook, TweenCallback TweenCallbacks::*slot,
             std::function<void()> fn, const Object* owner) {
    if (!r) return;
    // Tested before the move below, which leaves fn with unspecified content.
    if (fn) {
        r->hooks |= hook;
    } else {
        r->hooks &= static_cast<uint8_t>(~hook);
    }
    r->calls->*slot = {std::move(fn), IdOf(owner)};
}
}  // namespace

Tween Tween::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration) {
    Tween t = TweenSystem::Instance().Create(TweenKind::Float, target, duration);
    if (TweenRecord* r = Rec(t)) {
        r->calls->getFloat = std::move(getter);
        r->calls->setFloat = std::move(setter);
        // A float tween uses only x of the shared end vector.
        r->to.x = endValue;
    }
    return t;
}

Tween Tween::To(Object* target, std::function<Vector3()> getter,
                std::function<void(const Vector3&)> setter, const Vector3& endValue,
                float duration) {
    Tween t = TweenSystem::Instance().Create(TweenKind::Vector, target, duration);
    if (TweenRecord* r = Rec(t)) {
        r->calls->getVector = std::move(getter);
        r->calls->setVector = std::move(setter);
        r->to = endValue;
    }
    return t;
}

Tween Tween::SetEase(Ease ease) {
    if (TweenRecord* r = Rec(*this)) r->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) {
    TweenRecord* r = Rec(*this);
    // Ignored once the tween has started, as its delay is over by then. Before that, both the full
    // delay, kept for Restart, and the countdown are set; a negative or NaN value becomes 0.
    if (r && !r->started) {
        r->delay = seconds > 0.f ? seconds : 0.f;
        r->delayLeft = r->delay;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) {
    TweenRecord* r = Rec(*this);
    if (r && !r->started) r->relative = relative;
    return *this;
}

Tween Tween::SetUpdate(bool ignoreTimeScale) {
    if (TweenRecord* r = Rec(*this)) r->unscaled = ignoreTimeScale;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = Rec(*this)) {
        // Any negative count means endless: -5 gives -1, 0 gives 1 and 3 stays 3.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) {
    if (TweenRecord* r = Rec(*this)) r->autoKill = autoKill;
    return *this;
}

Tween Tween::SetLink(const Object* link) {
    // Holds a single id, so a later call replaces the earlier link and null removes it.
    if (TweenRecord* r = Rec(*this)) r->link = IdOf(link);
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) {
    // A null owner is stored as an empty id, which means no owner to check.
    return OnStart(nullptr, std::move(fn));
}
Tween Tween::OnStart(const Object* owner, std::function<void()> fn) {
    SetHook(Rec(*this), kHookStart, &TweenCallbacks::onStart, std::move(fn), owner);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) {
    return OnUpdate(nullptr, std::move(fn));
}
Tween Tween::OnUpdate(const Object* owner, std::function<void()> fn) {
    SetHook(Rec(*this), kHookUpdate, &TweenCallbacks::onUpdate, std::move(fn), owner);
    return *this;
}

Tween Tween::OnStepComplete(std::function<void()> fn) {
    return OnStepComplete(nullptr, std::move(fn));
}
Tween Tween::OnStepComplete(const Object* owner, std::function<void()> fn) {
    SetHook(Rec(*this), kHookStepComplete, &TweenCallbacks::onStepComplete, std::move(fn), owner);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) {
    return OnComplete(nullptr, std::move(fn));
}
Tween Tween::OnComplete(const Object* owner, std::function<void()> fn) {
    SetHook(Rec(*this), kHookComplete, &TweenCallbacks::onComplete, std::move(fn), owner);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenSystem::Instance().Kill(*this, complete);
}
void Tween::Complete() {
    TweenSystem::Instance().Complete(*this);
}

void Tween::Pause() {
    if (TweenRecord* r = Rec(*this)) r->paused = true;
}

void Tween::Play() {
    // Clears only the pause flag: a finished tween stays finished and needs Restart to run again.
    if (TweenRecord* r = Rec(*this)) r->paused = false;
}

void Tween::Restart() {
    TweenSystem::Instance().Restart(*this, false);
}
void Tween::Rewind() {
    TweenSystem::Instance().Restart(*this, true);
}

bool Tween::IsActive() const {
    const TweenRecord* r = TweenSystem::Instance().Find(*this);
    // The record may still be in the pool when its target is gone, so finding it is not enough.
    return r && TweenSystem::Instance().LinksAlive(*r);
}

bool Tween::IsPlaying() const {
    const TweenRecord* r = TweenSystem::Instance().Find(*this);
    return r && !r->paused && !r->complete && TweenSystem::Instance().LinksAlive(*r);
}

bool Tween::IsComplete() const {
    const TweenRecord* r = TweenSystem::Instance().Find(*this);
    return r && r->complete && TweenSystem::Instance().LinksAlive(*r);
}
