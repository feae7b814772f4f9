/*
 * Turns button presses into a state change or a scene load. TapToStart goes through
 * RaceGameController's event, while Restart and CompleteRestart load scenes directly and share
 * leaving_, so whichever is pressed first wins.
 */
#include "game/race/GameManager.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/race/RaceGameController.h"

void GameManager::Awake() {
    Instance = this;
}

void GameManager::Start() {
    if (loading) loading->SetActive(false);
}

// The guard holds because the controller's handler stores GameplayRace before it tells the
// subscribers, so a further tap no longer finds HomeRace.
void GameManager::TapToStart() {
    // The race starts once: a second tap on its way out of the home panel changes nothing.
    if (RaceGameController::gameStateRace != GameStateRace::HomeRace) return;
    RaceGameController::changeGameStateRace.Invoke(GameStateRace::GameplayRace);
}

void GameManager::Restart() {
    // Nothing resets leaving_; a GameManager created by the next load starts with false.
    if (leaving_) return;
    leaving_ = true;
    if (loading) loading->SetActive(true);
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex);
}

void GameManager::CompleteRestart() {
    if (leaving_) return;
    leaving_ = true;
    if (loading) loading->SetActive(true);
    SceneManager::LoadScene(kGameSceneIndex);
}

void GameManager::Describe(TypeBuilder<GameManager>& t) {
    t.Field("racePlayerBoostPar", &GameManager::racePlayerBoostPar)
        .Field("loading", &GameManager::loading)
        .Method("TapToStart", &GameManager::TapToStart)
        .Method("Restart", &GameManager::Restart)
        .Method("CompleteRestart", &GameManager::CompleteRestart);
}
