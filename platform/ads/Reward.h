#pragma once
// What a direct-network rewarded ad pays, as configured on the network.

#include <string>

struct Reward {
    std::string Type = "coins";
    double Amount = 1.0;
};
