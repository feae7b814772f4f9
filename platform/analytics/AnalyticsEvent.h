#pragma once
// One event as the analytics SDK recorded it: name, parameters in the order given, and the
// game's real time in seconds when it was logged. One line of analytics.jsonl:
//
//   {"t":61.02,"event":"Session_1_Minutes","params":{}}
//   {"t":3.5,"event":"KWEL_LevelStart_V1","params":{"KWEL_Current_Level":"3"}}

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsParameter.h"

struct AnalyticsEvent {
    double time = 0.0;
    std::string name;
    std::vector<AnalyticsParameter> parameters;

    // The value of the first parameter with that name, if any.
    const AnalyticsParameter* Find(std::string_view parameter) const;

    nlohmann::ordered_json ToJson() const;
    // Nothing for a line that is not an event record (consent lines, damaged lines).
    static std::optional<AnalyticsEvent> FromJson(const nlohmann::ordered_json& j);

    bool operator==(const AnalyticsEvent&) const = default;
};
