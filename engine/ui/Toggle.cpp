/*
 * Flips a switch on click and shows its state by enabling a graphic. Set is where the group's
 * rules meet the toggle's own state, and enabling or disabling joins or leaves the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::Describe(TypeBuilder<Toggle>& t) {
    t.Base<Selectable>()
        .Field("isOn", &Toggle::isOn_)
        .Field("group", &Toggle::group)
        .Field("graphic", &Toggle::graphic);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group.get()) g->RegisterToggle(*this);
    UpdateGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(*this);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group.get();
    // The group's rules bind only while both it and this toggle are active and enabled.
    bool grouped = g && g->isActiveAndEnabled() && isActiveAndEnabled();
    if (grouped && !on && !g->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles())
            anotherOn = anotherOn || t != this;
        if (!anotherOn) return;  // the last one on stays on
    }
    isOn_ = on;
    UpdateGraphic();
    // Listeners of the other toggles run inside NotifyToggleOn and may destroy this one, so the
    // reference is tested before its own event.
    Ref<Toggle> self(this);
    if (grouped && on) g->NotifyToggleOn(*this, notify);
    if (notify && self) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateGraphic() {
    if (Graphic* gr = graphic.get()) gr->SetEnabled(isOn_);
}
