#include "engine/prefs/PrefsJson.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"

namespace PrefsJson {
bool Apply(const nlohmann::json& prefs, std::string& error) {
    if (!prefs.is_object()) {
        error = "/prefs: expected an object of KEY: {\"int\"|\"float\"|\"string\": value}";
        return false;
    }
    for (auto it = prefs.begin(); it != prefs.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (!v.is_object() || v.size() != 1) {
            error = "/prefs/" + it.key() +
                    ": expected {\"int\": 1}, {\"float\": 1.5} or {\"string\": \"x\"}";
            return false;
        }
        const std::string kind = v.begin().key();
        const nlohmann::json& val = v.begin().value();
        if (kind == "int" && val.is_number_integer()) {
            PlayerPrefs::SetInt(it.key(), val.get<int>());
        } else if (kind == "float" && val.is_number()) {
            PlayerPrefs::SetFloat(it.key(), val.get<float>());
        } else if (kind == "string" && val.is_string()) {
            PlayerPrefs::SetString(it.key(), val.get<std::string>());
        } else {
            error = "/prefs/" + it.key() + ": value does not fit its kind";
            return false;
        }
    }
    return true;
}
}  // namespace PrefsJson
