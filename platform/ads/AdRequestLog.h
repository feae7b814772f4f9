#pragma once
// What the game asked of the ad, consent and review SDKs, for tests and scenario files:
// a count per request ("mediation.interstitial.load", "direct.appopen.show",
// "consent.update", ...) and the last value of every metadata pair and flag set.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AdRequestLog {
public:
    static void Count(std::string_view request);
    static int Get(std::string_view request);
    static void SetValue(std::string_view key, std::string_view value);
    // Empty when never set.
    static std::string Value(std::string_view key);
    // Every metadata pair in the order it was set (repeats included).
    static const std::vector<std::pair<std::string, std::string>>& MetaData();
    static void AddMetaData(std::string_view key, std::string_view value);
    static const std::map<std::string, int, std::less<>>& Counts();
    static void Clear();
};
