#pragma once
// One report to the attribution SDK, as the simulated SDK keeps it and writes it as one line of
// attribution.jsonl:
//
//   {"t":12.5,"kind":"ad_revenue","network":"ironsource","mediation":"IronSource",
//    "revenue":0.0021,"currency":"USD","extra":{"ad_unit_name":"...","ad_format":"..."}}
//   {"t":61.0,"kind":"event","event":"SESSION","values":{"SESSION":"Session_1_Minutes"}}

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/AdRevenueData.h"

struct AttributionRecord {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    enum class Kind { AdRevenue, InAppEvent };

    double time = 0.0;
    Kind kind = Kind::InAppEvent;
    AdRevenueData revenue;  // AdRevenue only
    std::string eventName;  // InAppEvent only
    Pairs values;           // the extra pairs of a revenue report, or the event's values

    // The value of the first pair with that key, if any.
    const std::string* Find(std::string_view key) const;

    nlohmann::ordered_json ToJson() const;
    static std::optional<AttributionRecord> FromJson(const nlohmann::ordered_json& j);

    bool operator==(const AttributionRecord&) const = default;
};
