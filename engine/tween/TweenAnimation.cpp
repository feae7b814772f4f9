/*
 * Builds a tween from a component's content fields, then replays, rewinds, pauses or resumes it on
 * request. The public calls visit the TweenAnimations on one object, filtered by id where one is
 * given, and act on each component's own tween_. Restart and Play call Build when that tween is no
 * longer active, and Build reads the fields afresh. An edit to a field therefore does not reach a
 * tween that is already built.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/ScratchVectors.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace {
ScratchVectors<TweenAnimation*> tweenAnimationLists;

// The object's animations as they are now: what f starts may add or remove some, and may ask
// for another object's animations in turn, so each call keeps its own list.
template <class F>
void TweenAnimationEach(const GameObject& object, F&& f) {
    auto list = tweenAnimationLists.Take();
    object.GetComponents(*list);
    for (TweenAnimation* a : *list)
        f(*a);
}
}  // namespace

void TweenAnimation::Describe(TypeBuilder<TweenAnimation>& t) {
    t.Field("id", &TweenAnimation::id)
        .Field("animationType", &TweenAnimation::type)  // "type" names the component in content
        .Field("target", &TweenAnimation::target)
        .Field("endValue", &TweenAnimation::endValue)
        .Field("duration", &TweenAnimation::duration)
        .Field("delay", &TweenAnimation::delay)
        .Field("ease", &TweenAnimation::ease)
        .Field("loops", &TweenAnimation::loops)
        .Field("loopType", &TweenAnimation::loopType)
        .Field("relative", &TweenAnimation::relative)
        .Field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .Field("autoPlay", &TweenAnimation::autoPlay)
        .Field("autoKill", &TweenAnimation::autoKill)
        .Field("vibrato", &TweenAnimation::vibrato)
        .Field("randomness", &TweenAnimation::randomness)
        .Field("fadeOut", &TweenAnimation::fadeOut)
        .Method("Restart", static_cast<void (TweenAnimation::*)()>(&TweenAnimation::Restart))
        .Method("Rewind", static_cast<void (TweenAnimation::*)()>(&TweenAnimation::Rewind))
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Play", &TweenAnimation::Play);
}

void TweenAnimation::Start() {
    // A Restart or Play before Start may have built the tween already; building again would leave
    // two running on the same target. With autoPlay off, nothing is built until one of those
    // calls.
    if (autoPlay && !tween_.IsActive()) Build();
}

// Overwrites tween_ without killing the old tween, so callers check IsActive first. The result is
// false when the target is gone or the type has no case.
bool TweenAnimation::Build() {
    // A target that was set but is gone means nothing to animate, not "animate myself".
    GameObject* go = target.id() ? target.get() : gameObject();
    if (!go) return false;
    Transform* tr = go->transform();
    switch (type) {
        case TweenAnimationType::Move:
            tween_ = Tweens::DOMove(tr, endValue, duration);
            break;
        case TweenAnimationType::LocalMove:
            tween_ = Tweens::DOLocalMove(tr, endValue, duration);
            break;
        case TweenAnimationType::Scale:
            tween_ = Tweens::DOScale(tr, endValue, duration);
            break;
        case TweenAnimationType::Rotate:
            tween_ = Tweens::DORotate(tr, endValue, duration);
            break;
        case TweenAnimationType::LocalRotate:
            tween_ = Tweens::DOLocalRotate(tr, endValue, duration);
            break;
        case TweenAnimationType::ShakeRotation:
            // Takes the duration before the vector, unlike the calls above.
            tween_ = Tweens::DOShakeRotation(tr, duration, endValue, vibrato, randomness, fadeOut);
            break;
        default:
            // Drops any old handle, so later calls through it do nothing.
            tween_ = {};
            return false;
    }
    // Linked to this component too: a tween of another object stops when we go.
    tween_.SetEase(ease)
        .SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetRelative(relative)
        .SetUpdate(ignoreTimeScale)
        .SetAutoKill(autoKill)
        .SetLink(this);
    // The options changed the record behind the handle, so tween_ needed no reassignment.
    return tween_.IsActive();
}

void TweenAnimation::RestartOwn() {
    // A finished tween kept by autoKill off still counts as active, so it replays from its stored
    // start values instead of being rebuilt.
    if (tween_.IsActive()) {
        tween_.Restart();
    } else {
        Build();
    }
}

void TweenAnimation::RewindOwn() {
    // Builds nothing: without a live tween there is nothing to rewind.
    tween_.Rewind();
}

void TweenAnimation::PlayOwn() {
    if (tween_.IsActive()) {
        // Only lifts a pause; a finished tween that is still alive stays at its end.
        tween_.Play();
    } else {
        Build();
    }
}

void TweenAnimation::Restart() {
    TweenAnimationEach(*gameObject(), [](TweenAnimation& a) { a.RestartOwn(); });
}

void TweenAnimation::Restart(std::string_view tweenId) {
    RestartById(gameObject(), tweenId);
}

void TweenAnimation::Rewind() {
    TweenAnimationEach(*gameObject(), [](TweenAnimation& a) { a.RewindOwn(); });
}

void TweenAnimation::Rewind(std::string_view tweenId) {
    TweenAnimationEach(*gameObject(), [&](TweenAnimation& a) {
        if (a.id == tweenId) a.RewindOwn();
    });
}

void TweenAnimation::Pause() {
    TweenAnimationEach(*gameObject(), [](TweenAnimation& a) { a.tween_.Pause(); });
}

void TweenAnimation::Play() {
    TweenAnimationEach(*gameObject(), [](TweenAnimation& a) { a.PlayOwn(); });
}

bool TweenAnimation::RestartById(GameObject* object, std::string_view tweenId) {
    if (!object) return false;
    bool found = false;
    TweenAnimationEach(*object, [&](TweenAnimation& a) {
        // Ids need not be unique on an object: each match is restarted.
        if (a.id != tweenId) return;
        a.RestartOwn();
        // Reports that the id exists, not that a tween runs, since RestartOwn ignores a failed
        // Build.
        found = true;
    });
    return found;
}
