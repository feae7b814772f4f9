/*
 * Converts a parameter's value to and from JSON. The JSON kind picks the variant alternative, so 3
 * reads back as int64_t and 3.0 as double.
 */
#include "platform/analytics/AnalyticsParameter.h"

nlohmann::ordered_json AnalyticsParameter::ValueJson() const {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

bool AnalyticsParameter::ValueFromJson(const nlohmann::ordered_json& j, Value& out) {
    if (j.is_string()) {
        out = j.get<std::string>();
    } else if (j.is_number_integer()) {
        out = j.get<int64_t>();
    } else if (j.is_number_float()) {
        out = j.get<double>();
    } else {
        return false;
    }
    return true;
}
