/*
 * Turns a pointer click into calls: the event system reaches OnPointerClick, which passes it to
 * Click if the button is interactable, while Start resolves the content calls and logs failures.
 */
#include "engine/ui/Button.h"

#include "engine/core/Debug.h"

void Button::Describe(TypeBuilder<Button>& t) {
    t.Base<Selectable>().Field("onClick", &Button::onClickCalls);
}

EventSystem::ClickReport Button::Press() {
    return EventSystem::Instance().Click(*gameObject());
}

void Button::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) Click();
}

void Button::Click() {
    // Copied: a call may rewrite the list (or destroy this button).
    auto calls = onClickCalls;
    Ref<Button> self(this);
    for (const auto& call : calls) {
        call.Invoke(*this);
        // A content call may destroy the button, so the reference is tested after each one, before
        // a member is touched again.
        if (!self) return;
    }
    onClick.Invoke();
}

void Button::Start() {
    for (size_t i = 0; i < onClickCalls.size(); ++i) {
        std::string error;
        if (!onClickCalls[i].Resolve(error)) {
            Debug::LogError("{}: onClick/{} will not run: {}", gameObject()->Path(), i, error);
        }
    }
}
