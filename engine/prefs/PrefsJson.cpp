/*
 * Copies a JSON object of typed values into PlayerPrefs, one setter call per key. Each entry is
 * itself an object with exactly one member: its name picks the type and its value must match that
 * type. The first mismatch ends the loop with a path such as /prefs/Coin in the message.
 */
#include "engine/prefs/PrefsJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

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
        // Range-checked as doubles: a stored value never wraps or becomes infinite.
        const double d = val.is_number() ? val.get<double>() : 0.0;
        // Only a JSON integer passes, so 40 is stored while 40.0 ends in the error below. A double
        // holds each 32-bit int exactly, so the bounds test loses nothing.
        if (kind == "int" && val.is_number_integer() && d >= INT32_MIN && d <= INT32_MAX) {
            PlayerPrefs::SetInt(it.key(), val.get<int>());
        } else if (kind == "float" && val.is_number() && std::fabs(d) <= FLT_MAX) {
            // Whole numbers are welcome here too: {"float": 2} stores 2.0, while 1e39 is above
            // FLT_MAX and is refused.
            PlayerPrefs::SetFloat(it.key(), static_cast<float>(d));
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
