#pragma once
// A request for one direct-network ad. The game sends them empty.

#include <string>
#include <vector>

struct AdRequest {
    std::vector<std::string> Keywords;
};
