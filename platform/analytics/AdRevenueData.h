#pragma once
// One paid impression as the attribution SDK takes it: who served it, through which mediation,
// and what it earned in currency units (not micro-units).

#include <string>
#include <string_view>

enum class MediationNetwork {
    GoogleAdMob,  // the direct ad network, no mediation in between
    IronSource,   // the mediation SDK
    ApplovinMax,
    Custom,
};

// "GoogleAdMob", "IronSource", ...; "Unknown" outside the list.
std::string_view MediationNetworkName(MediationNetwork network);
bool ParseMediationNetwork(std::string_view name, MediationNetwork& out);

struct AdRevenueData {
    std::string monetizationNetwork;  // the network that served the ad
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;

    bool operator==(const AdRevenueData&) const = default;
};
