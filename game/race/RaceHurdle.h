#pragma once
// A hurdle on the race track: it knocks the player's racer out (a shake, a turn, a shrink and
// a splash, about 0.95 seconds) and the race is lost. Computer runners pass through it.

#include "engine/scene/Component.h"

class GameObject;
template <class T>
class TypeBuilder;

class RaceHurdle : public Component {
public:
    static constexpr float kShakeSeconds = 0.2f;
    static constexpr float kShakeStrength = 300.f;
    static constexpr float kTurnSeconds = 0.35f;
    static constexpr float kShrinkSeconds = 0.4f;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<RaceHurdle>& t);

private:
    static void KnockedOut(GameObject* model);
};
