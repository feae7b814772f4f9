#pragma once
// Starts the direct ad network's SDK a moment after launch and tells the ad code when it is
// ready.

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/GenericSingletonClass.h"

class AdmobInitlizationManager : public GenericSingletonClass<AdmobInitlizationManager> {
public:
    // Raised once the SDK has initialised (main thread).
    static inline Event<> admobSdkInitializationAddition;

    void Start() override;
    void OnDestroy() override;

    static void Describe(TypeBuilder<AdmobInitlizationManager>& t);

private:
    Routine InitializeSdk();
};
