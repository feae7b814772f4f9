#include "game/race/RaceGameController.h"

#include "engine/time/Time.h"

void RaceGameController::Awake() {
    changeGameStateRace.Bind(this, &RaceGameController::ChangeGameStateRace);
}

void RaceGameController::Start() {
    if (!changeGameStateRace.Empty()) changeGameStateRace.Invoke(GameStateRace::HomeRace);
}

void RaceGameController::OnDestroy() {
    // The rewarded power's speed-up must not follow the player out of the race: a race lost
    // on a hurdle never reaches the podium that ends it.
    Time::timeScale = 1.f;
    changeGameStateRace.Clear();
    onGameplayRace.Clear();
    onLevelFailRace.Clear();
    onReviveRace.Clear();
    onHomeRace.Clear();
    onCompleteRaceLevel.Clear();
}

void RaceGameController::ChangeGameStateRace(GameStateRace state) {
    gameStateRace = state;
    Event<>* event = nullptr;
    switch (state) {
        case GameStateRace::GameplayRace:
            event = &onGameplayRace;
            break;
        case GameStateRace::CompleteRace:
            event = &onCompleteRaceLevel;
            break;
        case GameStateRace::HomeRace:
            event = &onHomeRace;
            break;
        case GameStateRace::FailRace:
            event = &onLevelFailRace;
            break;
        case GameStateRace::ReviveRace:
            event = &onReviveRace;
            break;
    }
    if (event) event->Invoke();  // a value outside the table is stored and goes no further
}

void RaceGameController::Describe(TypeBuilder<RaceGameController>&) {}
