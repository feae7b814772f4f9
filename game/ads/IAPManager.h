#pragma once
// The remove-ads purchase: hides the banner and the button that sells it. Interstitials and
// app-open ads still follow "ADS_KEY".

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

class IAPManager : public Component {
public:
    Ref<GameObject> iAPButton;

    static constexpr const char* NO_ADS_KEY = "NoAds";
    static int32_t NoAds();
    static void SetNoAds(int32_t value);

    void Start() override;
    void RemoveAds();
    void ABC() { RemoveAds(); }
    void HideButton();

    static void Describe(TypeBuilder<IAPManager>& t);
};
