#pragma once
// The few services of the game flow the economy's purchases and payouts use: the active scene's
// name for per-scene keys, and the purchase feedback (a haptic pulse and the upgrade sound).

#include <string>

class EconomyFeedback {
public:
    // PlayerPrefManager.GetSceneName(): per-scene keys append it.
    static std::string SceneName();
    // The VibrateNope pulse, then the upGrade sound at volume 1; each skipped when absent.
    static void UpgradeFeedback();
};
