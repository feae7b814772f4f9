/*
 * Holds references to the enabled toggles that named this group and enforces exclusivity among
 * them. Toggle::Set calls NotifyToggleOn when a member goes on, and EnsureValidState settles the
 * starting state.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& t) {
    t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

// Returns a separate list in joining order, so a listener that makes toggles join or leave doesn't
// disturb a loop over it.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_) {
        if (Toggle* t = r.get()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    // Dead references are dropped first, and a toggle already listed isn't added twice.
    std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r; });
    for (const auto& r : toggles_) {
        if (r.get() == &toggle) return;
    }
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Members()) {
        if (t == &toggle || !t->isOn()) continue;
        t->isOn_ = false;  // directly: the group's own rule must not refuse it
        t->UpdateGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Without this, Toggle::Set would refuse to switch off the last toggle that is on.
    allowSwitchOff = true;
    for (Toggle* t : Members())
        t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    auto members = Members();
    if (members.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) members.front()->Set(true, true);
        return;
    }
    // The earliest to join wins: if the second and third are on, the third goes off.
    NotifyToggleOn(*on.front(), true);
}
