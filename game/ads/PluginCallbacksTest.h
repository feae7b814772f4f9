#pragma once
// Diagnostic listener: logs the ad controller's reward outcomes and opens the rate dialog when
// the controller says it is due. One survives scene loads.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class PluginCallbacksTest : public Component {
public:
    static inline PluginCallbacksTest* instance = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void rewardedVideoWatched();
    void cancelRewardedAd();
    void noRewardedAd();
    void promptReviewDialog();

    static void Describe(TypeBuilder<PluginCallbacksTest>& t);

private:
    uint64_t tokens_[4] = {};
    bool subscribed_ = false;
    bool duplicate_ = false;
};
