/*
 * Maps each ad or banner kind to its log spelling by using the enum's integer value as an index
 * into a fixed table, so both tables must keep the order of the enums in AdKinds.h.
 */
#include "game/ads/AdKinds.h"

const char* AdKinds::Name(AdType type) {
    static const char* names[] = {
        "STATIC",       "INTERSTITIAL",        "REWARDED",           "LP_INTERSTITIAL_REWARDED",
        "OPEN_AD",      "SECOND_INTERSTITIAL", "INTERSTITIAL_ADMOB", "REWARDED_INTERSTITIAL_ADMOB",
        "STATIC_ADMOB", "REWARD_ADMOB"};
    int i = int(type);
    return i >= 0 && i < 10 ? names[i] : "UNKNOWN";
}

const char* AdKinds::Name(BannerAdTypes type) {
    static const char* names[] = {"BANNER",       "ADAPTIVE",   "Mrec",          "IDLE_NATIVE",
                                  "BANNER_ADMOB", "MREC_ADMOB", "ADAPTIVE_ADMOB"};
    int i = int(type);
    return i >= 0 && i < 7 ? names[i] : "UNKNOWN";
}
