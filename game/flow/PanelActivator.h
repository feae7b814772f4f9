#pragma once
// The settings button: opens and closes the settings panel. On its first creation after an
// install it also switches haptics and sound effects on.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class GameObject;
template <class T>
class TypeBuilder;

class PanelActivator : public Component {
public:
    static constexpr const char* kFirstInstallKey = "firstInstall";

    Ref<GameObject> settingsPanel;
    bool isvibratePanel = false;  // the panel is open

    void Awake() override;
    void ActivateVibratePanel();

    static void Describe(TypeBuilder<PanelActivator>& t);
};
