/*
 * Turns button presses into scene loads. Most handlers end in ReloadFromNameCheck, which settles
 * the scene name, lets one request through and hands the delayed load to a separate host object.
 * The ad handlers first play a click and wait, then take the same path. LoadScene stands apart: it
 * loads at once, with no delay and no pending check.
 */
#include "game/flow/SceneLoad.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/GalaryManager.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/UIManager.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace {
// Carries the delayed load. The reload hides the interface the handler usually sits in, and a
// routine dies with its deactivated owner, so the wait runs on an object of its own; the scene
// load that ends it destroys it.
class SceneReloadHost : public Component {};

void SceneSetActiveIf(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// The name is taken by value because the routine resumes long after the call, when the caller's
// string may be gone. The wait uses real time, so a slowed or stopped game clock does not hold up
// the load.
Routine LoadAfterDelay(std::string name, float delay) {
    co_await WaitForSecondsRealtime{delay};
    Debug::Log("SceneLoad: loading {}", name);
    SceneManager::LoadSceneAsync(name);
}
}  // namespace

void SceneLoad::LoadScene() {
    if (!sceneName.empty()) SceneManager::LoadSceneAsync(sceneName);
}

// The panels change before the pending check, so they follow the press even when a load is already
// on its way.
void SceneLoad::ReloadScene() {
    HideGamePanels();
    ReloadFromNameCheck();
}

void SceneLoad::ReloadSceneLizard() {
    GalarySystem::GalaryManager::ResetSpecialItem();
    ReloadScene();
}

// Swaps the main canvas for the splash in any kind of scene, while HideGamePanels leaves the
// canvas alone in a lizard scene.
void SceneLoad::BackToOpenWorldArea() {
    if (UIManager* ui = UIManager::instance.get()) {
        SceneSetActiveIf(ui->OpenWorldSplashScreen.get(), true);
        SceneSetActiveIf(ui->MainCanvus.get(), false);
    }
    ReloadFromNameCheck();
}

void SceneLoad::OpenWorldScenarioStart() {
    if (auto* c = InteractSyetem::LevelFeedback::Player()) c->OpenWorldScenario();
}

void SceneLoad::AdPlusReload() {
    StartCoroutine(ReloadAfterAdButton());
}

void SceneLoad::AdIniPlusReload() {
    StartCoroutine(ReloadAfterAdButton());
}

Routine SceneLoad::ReloadAfterAdButton() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayOneShot(SoundManager::Instance->buttonClip, 0.5f);
    }
    // Counts game time on this component, then ReloadScene adds its own real-time wait: at normal
    // speed the load is requested 0.3 + 0.51 = 0.81 seconds after the press.
    co_await WaitForSeconds{kAdReloadDelay};
    ReloadScene();
}

void SceneLoad::HideGamePanels() {
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    if (ui->isLizardScene) {
        SceneSetActiveIf(ui->OpenWorldSplashScreen.get(), true);
        return;
    }
    SceneSetActiveIf(ui->newInsectPanel.get(), false);
    SceneSetActiveIf(ui->OpenWorldSplashScreen.get(), true);
    SceneSetActiveIf(ui->MainCanvus.get(), false);
    SceneSetActiveIf(ui->popUpForLizardScene.get(), false);
}

void SceneLoad::ReloadFromNameCheck() {
    // The stored name is kept in the field, so a later LoadScene, which ignores an empty name,
    // will load it too.
    if (sceneName.empty()) sceneName = PlayerPrefManager::GetSceneName();
    // The buttons keep a second press out; this keeps out a second call from anywhere else.
    if (reloadPending_) return;
    // Nothing in this class clears the flag, so one component starts at most one delayed load.
    reloadPending_ = true;
    GameObject* host = GameObject::Create("SceneReload");
    host->AddComponent<SceneReloadHost>()->StartCoroutine(LoadAfterDelay(sceneName, kReloadDelay));
    DisableButtons();
}

void SceneLoad::DisableButtons() {
    for (Button* b : {nextbutton.get(), noThanksbutton.get(), claimbutton.get()}) {
        if (b) b->interactable = false;
    }
}

void SceneLoad::Describe(TypeBuilder<SceneLoad>& t) {
    t.Field("sceneName", &SceneLoad::sceneName)
        .Field("nextbutton", &SceneLoad::nextbutton)
        .Field("noThanksbutton", &SceneLoad::noThanksbutton)
        .Field("claimbutton", &SceneLoad::claimbutton)
        .Method("LoadScene", &SceneLoad::LoadScene)
        .Method("ReloadScene", &SceneLoad::ReloadScene)
        .Method("ReloadSceneLizard", &SceneLoad::ReloadSceneLizard)
        .Method("BackToOpenWorldArea", &SceneLoad::BackToOpenWorldArea)
        .Method("OpenWorldScenarioStart", &SceneLoad::OpenWorldScenarioStart)
        .Method("AdPlusReload", &SceneLoad::AdPlusReload)
        .Method("AdIniPlusReload", &SceneLoad::AdIniPlusReload);
}
