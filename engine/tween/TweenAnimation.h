#pragma once
// A tween set up in content and started by name. Each component holds one tween; an object
// may carry several, told apart by id ("Pop", "Hit", "Rotate"). Restart(id), Rewind(id),
// Pause() and Play() act on every TweenAnimation of this object, so callers need not know
// which component holds which id.
//
// The tween is built at Start (playing when autoPlay), or on the first Restart/Play before
// that. Its start values are read when it first starts and kept, so restarting a "Pop" always
// replays the same motion. With autoKill off (the default here) a finished tween waits to be
// restarted; one that was killed is rebuilt from the object's current state by Restart/Play.

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

enum class TweenAnimationType {
    Move,           // world position to endValue
    LocalMove,      // local position to endValue
    Scale,          // local scale to endValue
    Rotate,         // world rotation to Euler endValue
    LocalRotate,    // local rotation to Euler endValue
    ShakeRotation,  // endValue is the strength per axis
};
CHITIN_ENUM(TweenAnimationType, "Move", "LocalMove", "Scale", "Rotate", "LocalRotate",
            "ShakeRotation");

class TweenAnimation : public Component {
public:
    // Editor fields.
    std::string id;
    TweenAnimationType type = TweenAnimationType::Scale;
    Ref<GameObject> target;  // the object to animate; empty: this one
    Vector3 endValue{1.f, 1.f, 1.f};
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool ignoreTimeScale = false;
    bool autoPlay = true;
    bool autoKill = false;
    int vibrato = 10;         // ShakeRotation only
    float randomness = 90.f;  // ShakeRotation only
    bool fadeOut = true;      // ShakeRotation only

    static void Describe(TypeBuilder<TweenAnimation>& t);

    void Start() override;

    // Every TweenAnimation of this object (with that id).
    void Restart();
    void Restart(std::string_view id);
    void Rewind();
    void Rewind(std::string_view id);
    void Pause();
    void Play();

    // The same on whatever object: false when it has no TweenAnimation with that id.
    static bool RestartById(GameObject* object, std::string_view id);

    // This component's own tween (null before it was built).
    Tween tween() const { return tween_; }

private:
    void RestartOwn();
    void RewindOwn();
    void PlayOwn();
    bool Build();

    Tween tween_;
};
