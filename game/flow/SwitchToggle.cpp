#include "game/flow/SwitchToggle.h"

#include "engine/scene/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/flow/SoundManager.h"

namespace {
void ButtonClick() {
    if (SoundManager::Instance) {
        SoundManager::Instance->PlayOneShot(SoundManager::Instance->buttonClip, 0.5f);
    }
}
}  // namespace

void SwitchToggle::Start() {
    for (TogleStruct& s : togleStructs) {
        if (s.handleRectTransform) s.handlePosition = s.handleRectTransform->anchoredPosition();
    }
    const bool vibrate = Vibration() == 1;
    const bool sfx = SFX() == 1;
    // The controls show the stored state, so the first press flips it rather than repeating it.
    if (togleStructs.size() > 0 && togleStructs[0].toggle) {
        togleStructs[0].toggle->SetIsOnWithoutNotify(vibrate);
        togleStructs[0].toggle->onValueChanged.Bind(this, &ToggleController::SwitchVibbration);
    }
    if (togleStructs.size() > 1 && togleStructs[1].toggle) {
        togleStructs[1].toggle->SetIsOnWithoutNotify(sfx);
        togleStructs[1].toggle->onValueChanged.Bind(this, &ToggleController::SwitchSFX);
    }
    // The effects setting reaches the source before the first click: after a fresh start the
    // source is on whatever the player chose, and the click that follows the vibration switch
    // would otherwise be heard with effects off.
    if (SoundManager::Instance) SoundManager::Instance->EnableAudio(sfx);
    SwitchVibbration(vibrate);
    ButtonClick();
    SwitchSFX(sfx);
    ButtonClick();
}

void SwitchToggle::Describe(TypeBuilder<SwitchToggle>& t) {
    t.Base<ToggleController>();
}
