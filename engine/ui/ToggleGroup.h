#pragma once
// Makes its toggles exclusive: at most one on, and (unless allowSwitchOff) exactly one once any
// toggle is in the group. Toggles join while they are enabled.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Toggle;

class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // Leaves one toggle on when switching off is not allowed (the first on, else the first).
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // Switches every other member off.
    void NotifyToggleOn(Toggle& toggle, bool notify);

    void Start() override { EnsureValidState(); }

    static void Describe(TypeBuilder<ToggleGroup>& t);

private:
    std::vector<Toggle*> Members() const;
    std::vector<Ref<Toggle>> toggles_;
};
