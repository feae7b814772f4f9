/*
 * Applies a switch change in one pass: the handler updates the state field, stores the setting and
 * has MoveKnob slide the knob and swap the on and off looks. The effects switch also enables or
 * disables the effects source. The two static events are separate from this path and are raised
 * just by OnVibrate and OnSFX.
 */
#include "game/flow/ToggleController.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SoundManager.h"

// Stored as 1 for on and 0 for off; a key that was never written reads as 0, so the switch starts
// off.
int ToggleController::Vibration() {
    return PlayerPrefs::GetInt(kVibrateKey, 0);
}
void ToggleController::SetVibration(int value) {
    PlayerPrefs::SetInt(kVibrateKey, value);
}
int ToggleController::SFX() {
    return PlayerPrefs::GetInt(kSfxKey, 0);
}
void ToggleController::SetSFX(int value) {
    PlayerPrefs::SetInt(kSfxKey, value);
}

void ToggleController::SwitchVibbration(bool on) {
    // The field runs opposite to the stored value: switching on gives state1 = 0 and stores 1.
    state1 = on ? 0 : 1;
    SetVibration(on ? 1 : 0);
    MoveKnob(0, on);
}

void ToggleController::SwitchSFX(bool on) {
    state2 = on ? 0 : 1;
    SetSFX(on ? 1 : 0);
    MoveKnob(1, on);
    // Effects only: the music keeps playing.
    if (SoundManager::Instance) SoundManager::Instance->EnableAudio(on);
}

// Needs handlePosition recorded beforehand, as SwitchToggle::Start does. A knob resting at (-30,
// 4) goes to (30, 4) for on and back to (-30, 4) for off. An index without an entry is ignored,
// though the caller has already stored the setting.
void ToggleController::MoveKnob(size_t index, bool on) {
    if (index >= togleStructs.size()) return;
    TogleStruct& s = togleStructs[index];
    // The knob rests at its off place in the layout; on is the mirror image across the
    // switch's centre. Only x is mirrored, so a knob sitting off the centre line stays level.
    const Vector2 target = on ? Vector2(-s.handlePosition.x, s.handlePosition.y) : s.handlePosition;
    if (RectTransform* knob = s.handleRectTransform.get()) {
        Tween::To(
            knob, [knob] { return Vector3(knob->anchoredPosition(), 0.f); },
            [knob](const Vector3& v) { knob->SetAnchoredPosition(Vector2(v.x, v.y)); },
            Vector3(target, 0.f), kKnobDuration)
            .SetEase(Ease::InOutBack);
    }
    GameObject* shown = on ? s.OnImage.get() : s.OffImage.get();
    GameObject* hidden = on ? s.OffImage.get() : s.OnImage.get();
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
    if (on && shown) {
        if (auto* anim = shown->GetComponent<TweenAnimation>()) anim->Restart();
    }
}

void ToggleController::OnVibrate(bool active) {
    onVibrate.Invoke(active);
}
void ToggleController::OnSFX(bool active) {
    onSFX.Invoke(active);
}

void ToggleController::OnDestroy() {
    onVibrate.Clear();
    onSFX.Clear();
}

void ToggleController::Describe(TypeBuilder<ToggleController>& t) {
    t.Field("state1", &ToggleController::state1)
        .Field("state2", &ToggleController::state2)
        .Field("togleStructs", &ToggleController::togleStructs);
}
