#pragma once
// The kinds of advertisement the game asks for, kept apart from the controller that shows them
// so analytics can name an ad without depending on how ads are shown.

#include <cstdint>

#include "engine/scene/Registry.h"

struct AdKinds {
    enum class AdType : int32_t {
        STATIC = 0,
        INTERSTITIAL = 1,
        REWARDED = 2,
        LP_INTERSTITIAL_REWARDED = 3,
        OPEN_AD = 4,
        SECOND_INTERSTITIAL = 5,
        INTERSTITIAL_ADMOB = 6,
        REWARDED_INTERSTITIAL_ADMOB = 7,
        STATIC_ADMOB = 8,
        REWARD_ADMOB = 9,
    };
    enum class BannerAdTypes : int32_t {
        BANNER = 0,
        ADAPTIVE = 1,
        Mrec = 2,
        IDLE_NATIVE = 3,
        BANNER_ADMOB = 4,
        MREC_ADMOB = 5,
        ADAPTIVE_ADMOB = 6,
    };
    // The kind's name as logs and content spell it; "UNKNOWN" for a value out of range.
    static const char* Name(AdType type);
    static const char* Name(BannerAdTypes type);
};

CHITIN_ENUM(AdKinds::AdType, "STATIC", "INTERSTITIAL", "REWARDED", "LP_INTERSTITIAL_REWARDED",
            "OPEN_AD", "SECOND_INTERSTITIAL", "INTERSTITIAL_ADMOB", "REWARDED_INTERSTITIAL_ADMOB",
            "STATIC_ADMOB", "REWARD_ADMOB");
CHITIN_ENUM(AdKinds::BannerAdTypes, "BANNER", "ADAPTIVE", "Mrec", "IDLE_NATIVE", "BANNER_ADMOB",
            "MREC_ADMOB", "ADAPTIVE_ADMOB");
