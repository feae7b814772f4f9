#pragma once
// A short waiting panel shown while the store's own rating sheet comes up; the game stays
// paused until OK.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Text;

class IOSRateMenuSupportManager : public Component {
public:
    Ref<Text> txt_Loading;
    Ref<Text> txt_Ok;
    float timer = 1.f;

    void Start() override;
    void Update() override;
    void OnOkClicked();

    static void Describe(TypeBuilder<IOSRateMenuSupportManager>& t);
};
