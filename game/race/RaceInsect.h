#pragma once
// The player's racer: the model of the insect form reached in the track game, put onto the
// player's runner when the race scene starts, with the runner's label on top of it.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"

class GameObject;
class Text;
template <class T>
class TypeBuilder;

class RaceInsect : public Component {
public:
    static inline Ref<RaceInsect> Instance;
    // The track game's form, stored by the game scene ("LevelOfChara" + "InsectScene").
    static constexpr const char* kTrackStageKey = "LevelOfCharaInsectScene";

    std::vector<Ref<GameObject>> raceInsects;  // entry n - 1 is the model for form n
    Prefab raceSplashPrefeb;                   // shown where the player's racer is knocked out
    Ref<GameObject> canvasRacePlayer;
    Ref<Text> canvasRacePlayerText;

    int raceInsectCount = 0;  // the form raced, from 1

    // The form to race for a stored stage: a player who never finished a track level races
    // the first form, and a stage past the models races the last one.
    static int RacedForm(int storedStage, int modelCount);
    // "0" and the form: 3 gives "03", 12 gives "012".
    static std::string FormLabel(int form);

    void Awake() override;
    void Start() override;

    // The model raced, or null when the scene has none.
    GameObject* RacerModel() const;

    static void Describe(TypeBuilder<RaceInsect>& t);
};
