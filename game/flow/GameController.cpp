/*
 * Turns each request on changeGameState into the one event that belongs to the new state. Awake
 * binds the handler, Start requests Home, and OnDestroy empties the events.
 */
#include "game/flow/GameController.h"

void GameController::Awake() {
    changeGameState.Bind(this, &GameController::ChangeGameState);
}

void GameController::Start() {
    // Goes through the event rather than calling the handler, so anything else bound to
    // changeGameState also hears the first Home.
    if (!changeGameState.Empty()) changeGameState.Invoke(GameState::Home);
}

void GameController::OnDestroy() {
    // The events are static and outlive this object; without clearing, they would keep handlers
    // from the scene being left.
    changeGameState.Clear();
    onHome.Clear();
    onGameplay.Clear();
    onLevelComplete.Clear();
    onCompleteOpenWorldLevel.Clear();
    onLevelFail.Clear();
    OnRevive.Clear();
    onLizardLevelFail.Clear();
}

void GameController::ChangeGameState(GameState state) {
    // Set before the event fires, so a subscriber that reads gameState sees the new state.
    gameState = state;
    Event<>* event = nullptr;
    switch (state) {
        case GameState::Home:
            event = &onHome;
            break;
        case GameState::Gameplay:
            event = &onGameplay;
            break;
        case GameState::Complete:
            event = &onLevelComplete;
            break;
        case GameState::CompleteOpenWorld:
            event = &onCompleteOpenWorldLevel;
            break;
        case GameState::Fail:
            event = &onLevelFail;
            break;
        case GameState::Revive:
            event = &OnRevive;
            break;
        case GameState::OnLizardLevelFail:
            event = &onLizardLevelFail;
            break;
    }
    if (event) event->Invoke();  // a value outside the table does nothing more
}

// Nothing to register: the state and the events are static, not fields of an object.
void GameController::Describe(TypeBuilder<GameController>&) {}
