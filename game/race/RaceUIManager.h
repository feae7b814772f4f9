#pragma once
// The race scene's panels: the start screen, the win screen and the lost screen, opened by the
// race bus with the same pacing around interstitials as the track levels. Winning raises the
// stored race counter, so the next load races the next layout.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class GameObject;
template <class T>
class TypeBuilder;

class RaceUIManager : public Component {
public:
    static inline Ref<RaceUIManager> Instance;

    // Won: report, count, wait, interstitial, wait, then the complete panel.
    static constexpr float kCompleteAdDelay = 1.f;
    static constexpr float kCompleteAfterAdDelay = 0.3f;
    static constexpr float kCompletePanelDelay = 0.2f;
    // Lost: wait, interstitial, wait, then the fail panel.
    static constexpr float kFailAdDelay = 1.7f;
    static constexpr float kFailAfterAdDelay = 0.3f;

    Ref<GameObject> homeRacePanel;
    Ref<GameObject> raceCompletePanel;
    Ref<GameObject> raceFailPanel;

    void Awake() override;

    // Sets each panel that exists: home, then complete, then fail.
    void ActivePanel(bool homeRace, bool failRace, bool completeRace);

    // Race bus handlers.
    void HomeRace();
    void GameplayRace();
    void OnCompleteRaceLevel();
    void OnFailRace();

    static void Describe(TypeBuilder<RaceUIManager>& t);

private:
    Routine CompleteRoutine();
    Routine CompletePanelRoutine();
    Routine FailRoutine();

    // A race ends once: the computer runners finishing after the player was knocked out do
    // not make it a win, and a hurdle after the win does not take it back.
    bool decided_ = false;
};
