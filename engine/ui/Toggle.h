#pragma once
// An on/off switch. A click on an interactable toggle flips it; every change of isOn raises
// onValueChanged with the new value (not a set to the same value, and not the WithoutNotify
// form). In a group, switching one on switches the others off (their events first), and the
// last one on cannot be switched off unless the group allows it.

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged;
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // the check mark: enabled while on

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnPointerClick(PointerEventData& eventData) override;
    void Awake() override { UpdateGraphic(); }
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Toggle>& t);

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();

    bool isOn_ = true;
};
