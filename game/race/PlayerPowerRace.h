#pragma once
// The race's rewarded power-up: for a watched rewarded ad the whole race runs faster, the
// player's runner takes a fixed high speed and the listed hurdles let it through. The speed-up
// lasts until the finish podium sets the time scale back.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/race/RacePlayerHurdle.h"

class GameObject;
class PathFollower1;
template <class T>
class TypeBuilder;

class PlayerPowerRace : public Component {
public:
    static constexpr float kTimeScale = 1.45f;
    static constexpr float kPlayerSpeed = 33.f;

    std::vector<RacePlayerHurdle> racePlayerHurdle;
    Ref<GameObject> playerPowerTool;  // the power-up's visible part

    void OnTriggerEnter(Collider& other) override;

    // The reward, for the runner that touched the power-up.
    void PayOut();

    static void Describe(TypeBuilder<PlayerPowerRace>& t);

private:
    Ref<PathFollower1> runner_;
};
