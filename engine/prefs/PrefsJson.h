#pragma once
// Settings written as {"Coin": {"int": 40}, "Name": {"string": "ant"}}, the form scenario and
// replay files use to set up a run.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace PrefsJson {
// Stores every entry; false with a message naming the first entry that does not fit (entries
// before it are already stored).
bool Apply(const nlohmann::json& prefs, std::string& error);
}  // namespace PrefsJson
