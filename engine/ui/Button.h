#pragma once
// A pressable control. A click (down and up on the same button, see EventHandlers.h) on an
// interactable button runs the calls written in content ("onClick"), in list order, and then
// the handlers added in code (onClick).

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

class Button final : public Selectable, public IPointerClickHandler {
public:
    std::vector<PersistentCall> onClickCalls;  // content: "onClick"
    Event<> onClick;

    // A finger's press at the button's centre, through the real hit test (see
    // EventSystem::Click): it fails when the button is hidden, covered or not interactable.
    EventSystem::ClickReport Press();

    void OnPointerClick(PointerEventData& eventData) override;
    // Reports content calls that can never run, once, when the button starts.
    void Start() override;

    static void Describe(TypeBuilder<Button>& t);

private:
    void Click();
};
