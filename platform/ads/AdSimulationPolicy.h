#pragma once
// How the simulated ad SDKs behave: which loads fill and how fast, what the viewer does with a
// full-screen ad, in which order the SDK reports reward and close, how often it repeats a
// callback. Tests and scenario files set it; every random choice comes from its seed.

#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

enum class AdViewerAction { Watch, Skip, CloseEarly };
enum class AdRewardOrder { BeforeClose, AfterClose, Missing };

struct AdFormatPolicy {
    float fillRate = 1.f;      // chance a load fills
    float loadLatency = 0.5f;  // seconds of real time until the load answers
    int failNextLoads = 0;     // the next N loads fail whatever the fill rate
    float showFailRate = 0.f;  // chance a show fails to display
    std::string error = "No Fill";
};

struct AdSimulationPolicy {
    uint32_t seed = 1;
    // Formats: "mediation.interstitial", "mediation.rewarded", "mediation.banner",
    // "direct.interstitial", "direct.rewarded", "direct.appopen".
    std::map<std::string, AdFormatPolicy> formats;
    AdViewerAction viewer = AdViewerAction::Watch;
    float adDuration = 5.f;    // seconds a full-screen ad runs when watched
    float closeEarlyAt = 1.f;  // seconds before a viewer who closes early does so
    AdRewardOrder rewardOrder = AdRewardOrder::BeforeClose;
    float duplicateRate = 0.f;      // chance each ad callback is delivered twice
    bool pauseAppDuringAds = true;  // the ad's screen sends the game to the background
    bool initFails = false;
    float initLatency = 0.2f;
    float impressionRevenue = 0.002f;  // US dollars per mediation impression
    bool impressionWithoutRevenue = false;
    int64_t paidMicros = 4000;  // direct network paid event per impression

    AdFormatPolicy& Format(const std::string& key) { return formats[key]; }
    const AdFormatPolicy& Format(const std::string& key) const;

    // Applies the keys present in json on top of this policy; false with a message naming the
    // first bad key (the policy is then left as it was).
    bool Apply(const nlohmann::json& json, std::string& error);
};
