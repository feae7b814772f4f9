/*
 * Turns attribution records into JSON objects and back, and looks up a record's string pairs. The
 * kind decides the shape: ad revenue carries its pairs under "extra", an in-app event under
 * "values". Reading checks each field for presence and type, and the first failure drops the whole
 * record.
 */
#include "platform/analytics/AttributionRecord.h"

namespace {
using Json = nlohmann::ordered_json;

Json PairsJson(const AttributionRecord::Pairs& pairs) {
    // Starts as an object rather than null, so a record without pairs writes {} and still passes
    // the object test in ReadPairs.
    Json j = Json::object();
    for (const auto& [k, v] : pairs)
        j[k] = v;
    return j;
}

bool ReadPairs(const Json& j, AttributionRecord::Pairs& out) {
    if (!j.is_object()) return false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) return false;
        out.emplace_back(it.key(), it.value().get<std::string>());
    }
    return true;
}

// Leaves out alone when the key is missing or has the wrong type. A string target needs a JSON
// string; other targets take any JSON number, so a time written as 61 reads as 61.0.
template <class T>
bool Read(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!it->is_string()) return false;
    } else {
        if (!it->is_number()) return false;
    }
    out = it->template get<T>();
    return true;
}
}  // namespace

const std::string* AttributionRecord::Find(std::string_view key) const {
    for (const auto& [k, v] : values) {
        if (k == key) return &v;
    }
    return nullptr;
}

nlohmann::ordered_json AttributionRecord::ToJson() const {
    if (kind == Kind::AdRevenue) {
        return {{"t", time},
                {"kind", "ad_revenue"},
                {"network", revenue.monetizationNetwork},
                {"mediation", std::string(MediationNetworkName(revenue.mediationNetwork))},
                {"revenue", revenue.eventRevenue},
                {"currency", revenue.currencyIso4217Code},
                {"extra", PairsJson(values)}};
    }
    return {{"t", time}, {"kind", "event"}, {"event", eventName}, {"values", PairsJson(values)}};
}

std::optional<AttributionRecord> AttributionRecord::FromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    AttributionRecord r;
    std::string kind;
    if (!Read(j, "t", r.time) || !Read(j, "kind", kind)) return std::nullopt;
    if (kind == "ad_revenue") {
        r.kind = Kind::AdRevenue;
        std::string mediation;
        // The tests stop at the first failure. contains has to come before j["extra"], because
        // operator[] on a const object requires the key to exist. A mediation name outside the
        // table, "Unknown" included, rejects the record.
        if (!Read(j, "network", r.revenue.monetizationNetwork) ||
            !Read(j, "mediation", mediation) ||
            !ParseMediationNetwork(mediation, r.revenue.mediationNetwork) ||
            !Read(j, "revenue", r.revenue.eventRevenue) ||
            !Read(j, "currency", r.revenue.currencyIso4217Code) || !j.contains("extra") ||
            !ReadPairs(j["extra"], r.values)) {
            return std::nullopt;
        }
        return r;
    }
    if (kind == "event") {
        r.kind = Kind::InAppEvent;
        if (!Read(j, "event", r.eventName) || !j.contains("values") ||
            !ReadPairs(j["values"], r.values)) {
            return std::nullopt;
        }
        return r;
    }
    return std::nullopt;
}
