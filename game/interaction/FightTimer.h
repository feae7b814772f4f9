#pragma once
// A countdown label: counts down from `maxTime` by one every `resetFactor` seconds of physics
// time, and when it reaches 0 hides itself and shows the no-thanks button.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Text;
class TweenAnimation;

namespace InteractSyetem {

class FightTimer : public Component {
public:
    Ref<GameObject> noThanks;
    Ref<Text> timerText;
    Ref<TweenAnimation> textAnimation;
    float maxTime = 10.f;
    float resetFactor = 1.f;  // seconds per count
    float timePassed = 0.f;   // the number shown
    float timer = 0.f;        // time towards the next count
    float fillerTime = 0.f;   // set, not read
    bool isFightStarted = false;
    bool isTimeFinished = false;  // not used

    void Awake() override;
    void FixedUpdate() override;

    void InitializeTimer();

    static void Describe(TypeBuilder<FightTimer>& t);
};

}  // namespace InteractSyetem
