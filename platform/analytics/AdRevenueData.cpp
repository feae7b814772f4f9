/*
 * Converts mediation networks to and from their text names through one table indexed by enum
 * value, so the table must stay in the enum's order.
 */
#include "platform/analytics/AdRevenueData.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 4> kNames = {"GoogleAdMob", "IronSource", "ApplovinMax",
                                                    "Custom"};
}  // namespace

std::string_view MediationNetworkName(MediationNetwork network) {
    // A negative value becomes a huge index here and so also gives "Unknown".
    auto i = static_cast<size_t>(network);
    return i < kNames.size() ? kNames[i] : "Unknown";
}

bool ParseMediationNetwork(std::string_view name, MediationNetwork& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<MediationNetwork>(i);
            return true;
        }
    }
    return false;
}
