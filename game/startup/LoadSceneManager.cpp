/*
 * Start launches a routine that waits and then loads the scene; sceneName is read after the wait,
 * so a change made meanwhile still counts.
 */
#include "game/startup/LoadSceneManager.h"

#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"

void LoadSceneManager::Start() {
    StartCoroutine(LoadAfterDelay());
}

Routine LoadSceneManager::LoadAfterDelay() {
    co_await WaitForSeconds{delay};
    SceneManager::LoadScene(sceneName);
}

void LoadSceneManager::Describe(TypeBuilder<LoadSceneManager>& t) {
    t.Field("delay", &LoadSceneManager::delay).Field("sceneName", &LoadSceneManager::sceneName);
}
