#pragma once

#include <string>

#include <nlohmann/json.hpp>

struct PrefabAsset {
    std::string name;
    std::string file;  // relative to the content root, for messages
    nlohmann::json root;
};
