#pragma once
// The race scene's controls for the panels' buttons: start the race, race the same layout
// again, leave for the game scene. Also holds the boost effect the boosters show on the player.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
class ParticleSystem;
template <class T>
class TypeBuilder;

class GameManager : public Component {
public:
    static inline Ref<GameManager> Instance;
    static constexpr int kGameSceneIndex = 2;

    Ref<ParticleSystem> racePlayerBoostPar;  // on the player's runner while a booster acts
    Ref<GameObject> loading;                 // covers the screen while a scene loads

    void Awake() override;
    void Start() override;

    void TapToStart();
    // Same scene again: the same layout, since the counter did not change.
    void Restart();
    // Back to the track game.
    void CompleteRestart();

    static void Describe(TypeBuilder<GameManager>& t);

private:
    bool leaving_ = false;  // a load is on its way: a second press must not queue another
};
