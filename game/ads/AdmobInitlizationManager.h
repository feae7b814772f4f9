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

    // The SDK answered its start: a listener that comes later (the game scene's controller,
    // created after the splash) loads at once instead of waiting for a raise that has passed.
    bool sdkInitialized() const { return sdkInitialized_; }

    static void Describe(TypeBuilder<AdmobInitlizationManager>& t);

private:
    Routine InitializeSdk();
    bool sdkInitialized_ = false;
};
