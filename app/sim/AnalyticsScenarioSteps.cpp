#include "app/sim/AnalyticsScenarioSteps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/sim/ScenarioRunner.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"
#include "platform/analytics/SimulatedAttributionSdk.h"

namespace {
using AnalyticsJson = nlohmann::json;

// Numbers match within 1e-9, scaled up by the expected value once that exceeds 1: 0.012 allows
// 1e-9, 5000 allows 5e-6. Other kinds need strict equality, so the string "3" does not match the
// number 3.
bool Matches(const AnalyticsJson& expected, const AnalyticsJson& found) {
    if (expected.is_number() && found.is_number()) {
        double a = expected.get<double>(), b = found.get<double>();
        return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a));
    }
    return expected == found;
}

bool HasParams(const AnalyticsJson& wanted, const AnalyticsJson& params) {
    for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        // The key must be tested first, since indexing a const JSON object with an absent key is
        // undefined. An empty wanted object matches every report.
        if (!params.contains(it.key()) || !Matches(it.value(), params[it.key()])) return false;
    }
    return true;
}

// Compares the reports (each a JSON object of its parameters) with one expectation.
bool Check(const std::vector<AnalyticsJson>& reports, const AnalyticsJson& expected,
           AnalyticsJson& found) {
    AnalyticsJson params = AnalyticsJson::object();
    long count = -1;  // -1: at least one
    bool valid = true;
    // Only a whole number is accepted as a bare count; 2.0 parses as a float and ends up
    // malformed.
    if (expected.is_number_integer()) {
        count = expected.get<long>();
    } else if (expected.is_object()) {
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            if (it.key() == "count" && it.value().is_number_integer()) {
                count = it.value().get<long>();
            } else if (it.key() == "params" && it.value().is_object()) {
                params = it.value();
            } else {
                valid = false;
            }
        }
    } else {
        valid = false;
    }
    long matching = 0;
    for (const AnalyticsJson& r : reports)
        matching += HasParams(params, r) ? 1 : 0;
    AnalyticsJson seen = AnalyticsJson::array();
    // The size test keeps the unsigned subtraction from wrapping. With 5 reports the loop starts
    // at index 2 and shows the last three, whether they matched or not.
    for (size_t i = reports.size() > 3 ? reports.size() - 3 : 0; i < reports.size(); ++i) {
        seen.push_back(reports[i]);
    }
    found = {{"count", matching}, {"seen", seen}};
    if (!valid) {
        // Replaces the counts stored just above, so the message appears as the value found.
        found = "a malformed expectation: use a count, or {\"count\": N, \"params\": {...}}";
        return false;
    }
    // With only "params" given, count is still -1 and one match is enough; a count of 0 passes
    // only when nothing matched.
    return count < 0 ? matching > 0 : matching == count;
}

bool AnalyticsStep(const AnalyticsJson& value, std::string& error) {
    if (!value.is_object()) {
        error = "expected an object of analytics settings";
        return false;
    }
    auto& sdk = AnalyticsSdk::Simulated();
    // Edits go to a copy, so a bad key or status returns before the SDK has changed at all.
    auto policy = sdk.policy;
    bool release = false;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const AnalyticsJson& v = it.value();
        const std::string& key = it.key();
        if (key == "dependencyStatus" && v.is_string()) {
            if (!ParseDependencyStatus(v.get<std::string>(), policy.dependencyStatus)) {
                error = "/dependencyStatus: unknown status " + v.dump();
                return false;
            }
        } else if (key == "hold" && v.is_boolean()) {
            policy.holdChecks = v.get<bool>();
        } else if (key == "release" && v.is_boolean()) {
            release = v.get<bool>();
        } else if (key == "checkFault" && v.is_string()) {
            policy.checkFault = v.get<std::string>();
        } else if (key == "logEventFault" && v.is_string()) {
            policy.logEventFault = v.get<std::string>();
        } else {
            error = "/" + key +
                    ": unknown or mistyped (dependencyStatus, hold, release, checkFault, "
                    "logEventFault)";
            return false;
        }
    }
    sdk.policy = policy;
    // Runs after the new policy is stored, wherever "release" stands among the keys.
    if (release) sdk.ReleaseHeldChecks();
    return true;
}

std::vector<AnalyticsJson> AnalyticsReports(const std::string& name) {
    std::vector<AnalyticsJson> out;
    for (const auto& e : AnalyticsSdk::Simulated().EventsNamed(name)) {
        // Passing through text gives an AnalyticsJson whatever JSON type ToJson uses.
        out.push_back(AnalyticsJson::parse(e.ToJson()["params"].dump()));
    }
    return out;
}

std::vector<AnalyticsJson> AttributionReports(const std::string& name) {
    std::vector<AnalyticsJson> out;
    auto& sdk = AttributionSdk::Simulated();
    // This name is reserved for revenue reports; an in-app event called "ad_revenue" is never
    // looked up.
    if (name == "ad_revenue") {
        for (const auto& r : sdk.Revenues()) {
            AnalyticsJson j = {
                {"network", r.revenue.monetizationNetwork},
                {"mediation", std::string(MediationNetworkName(r.revenue.mediationNetwork))},
                {"revenue", r.revenue.eventRevenue},
                {"currency", r.revenue.currencyIso4217Code}};
            // Extra pairs are written last, so one named like a fixed field, such as "currency",
            // replaces it.
            for (const auto& [k, v] : r.values)
                j[k] = v;
            out.push_back(std::move(j));
        }
        return out;
    }
    for (const auto& r : sdk.EventsNamed(name)) {
        // Starting from an object makes an event without values show as {} instead of null.
        AnalyticsJson j = AnalyticsJson::object();
        for (const auto& [k, v] : r.values)
            j[k] = v;
        out.push_back(std::move(j));
    }
    return out;
}
}  // namespace

void RegisterAnalyticsScenarioSteps() {
    ScenarioRunner::AddStep("analytics", AnalyticsStep);
    ScenarioRunner::AddExpectation(
        "event:", [](const std::string& name, const AnalyticsJson& expected, AnalyticsJson& found) {
            return Check(AnalyticsReports(name), expected, found);
        });
    ScenarioRunner::AddExpectation(
        "attribution:",
        [](const std::string& name, const AnalyticsJson& expected, AnalyticsJson& found) {
            return Check(AttributionReports(name), expected, found);
        });
}
