#pragma once
// The button handlers that reload the game scene (next level, retry, back to the open world).
// A reload waits 0.51 seconds of real time, so the button's sound and press look play out, and
// disables the complete screen's buttons at once, so a second press cannot load twice.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

class Button;
template <class T>
class TypeBuilder;

class SceneLoad : public Component {
public:
    std::string sceneName;  // empty: the active scene
    Ref<Button> nextbutton;
    Ref<Button> noThanksbutton;
    Ref<Button> claimbutton;

    static constexpr float kReloadDelay = 0.51f;   // real seconds
    static constexpr float kAdReloadDelay = 0.3f;  // game seconds before an ad-button reload

    void LoadScene();
    void ReloadScene();
    void ReloadSceneLizard();
    void BackToOpenWorldArea();
    void OpenWorldScenarioStart();
    void AdPlusReload();
    void AdIniPlusReload();

    static void Describe(TypeBuilder<SceneLoad>& t);

private:
    void HideGamePanels();
    void ReloadFromNameCheck();
    void DisableButtons();
    Routine ReloadAfterAdButton();

    bool reloadPending_ = false;
};
