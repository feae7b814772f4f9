#pragma once
// Base of the controls a player operates (buttons, toggles, sliders, scroll bars).

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Graphic;

class Selectable : public Component {
public:
    // Off: the control still takes the press (nothing below it gets it) but ignores it.
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // what the renderer dims while not interactable

    // Own flag, active and enabled, and no CanvasGroup above forbidding interaction.
    bool IsInteractable() const;

    static void Describe(TypeBuilder<Selectable>& t);

protected:
    Selectable() = default;
};
