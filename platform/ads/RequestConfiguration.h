#pragma once
// Settings of the direct ad network that apply to every request.

#include <string>
#include <vector>

struct RequestConfiguration {
    std::vector<std::string> TestDeviceIds;
};
