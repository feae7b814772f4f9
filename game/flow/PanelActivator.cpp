/*
 * Awake writes the default vibration and sound settings once, guarded by a stored flag, so later
 * runs keep what the player has chosen. ActivateVibratePanel flips isvibratePanel on each call and
 * uses the new value to open or close, playing the tween on the panel's first child. Both
 * directions end with a vibration and a click sound.
 */
#include "game/flow/PanelActivator.h"

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "game/flow/SoundManager.h"
#include "game/flow/ToggleController.h"
#include "game/flow/Vibration.h"

void PanelActivator::Awake() {
    if (PlayerPrefs::GetInt(kFirstInstallKey, 0) != 0) return;
    PlayerPrefs::SetInt(kFirstInstallKey, 1);
    PlayerPrefs::SetInt(ToggleController::kVibrateKey, 1);
    PlayerPrefs::SetInt(ToggleController::kSfxKey, 1);
}

void PanelActivator::ActivateVibratePanel() {
    if (!settingsPanel) {
        Debug::LogError("panel not Assigned");
        return;
    }
    isvibratePanel = !isvibratePanel;
    TweenAnimation* anim = nullptr;
    const auto& children = settingsPanel->transform()->children();
    if (!children.empty()) anim = children.front()->gameObject()->GetComponent<TweenAnimation>();
    // Opening activates the panel before restarting its tween; closing only plays "in" and does
    // not deactivate the object here.
    if (isvibratePanel) {
        settingsPanel->SetActive(true);
        if (anim) anim->Restart("out");
    } else if (anim) {
        anim->Restart("in");
    }
    Vibration::VibratePop();
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayOneShot(SoundManager::Instance->buttonClip, 0.5f);
    }
}

void PanelActivator::Describe(TypeBuilder<PanelActivator>& t) {
    t.Field("settingsPanel", &PanelActivator::settingsPanel)
        .Field("isvibratePanel", &PanelActivator::isvibratePanel)
        .Method("ActivateVibratePanel", &PanelActivator::ActivateVibratePanel);
}
