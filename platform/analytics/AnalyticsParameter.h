#pragma once
// One parameter of an analytics event: a name and a string, integer or floating-point value,
// as the analytics SDK accepts them.

#include <cstdint>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

struct AnalyticsParameter {
    using Value = std::variant<std::string, int64_t, double>;

    std::string name;
    Value value;

    AnalyticsParameter() = default;
    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(int64_t{v}) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}

    // The value as JSON: a string, an integer or a floating-point number.
    nlohmann::ordered_json ValueJson() const;
    // From JSON read back; false (and nothing changed) for a value of another kind.
    static bool ValueFromJson(const nlohmann::ordered_json& j, Value& out);

    bool operator==(const AnalyticsParameter&) const = default;
};
