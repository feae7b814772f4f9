/*
 * Looks up an event's parameters and converts an event to and from its JSON record. Both
 * directions leave the parameter values to AnalyticsParameter. Reading is all or nothing: one bad
 * field rejects the whole event.
 */
#include "platform/analytics/AnalyticsEvent.h"

const AnalyticsParameter* AnalyticsEvent::Find(std::string_view parameter) const {
    for (const auto& p : parameters) {
        if (p.name == parameter) return &p;
    }
    return nullptr;
}

nlohmann::ordered_json AnalyticsEvent::ToJson() const {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name keeps one key in the JSON, holding the last value given.
    for (const auto& p : parameters)
        params[p.name] = p.ValueJson();
    return {{"t", time}, {"event", name}, {"params", std::move(params)}};
}

std::optional<AnalyticsEvent> AnalyticsEvent::FromJson(const nlohmann::ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    auto name = j.find("event");
    auto t = j.find("t");
    if (name == j.end() || !name->is_string() || t == j.end() || !t->is_number()) {
        return std::nullopt;
    }
    AnalyticsEvent e;
    e.name = name->get<std::string>();
    e.time = t->get<double>();
    // A record without params is accepted as an event with no parameters; if the key is there, it
    // must hold an object.
    if (auto params = j.find("params"); params != j.end()) {
        if (!params->is_object()) return std::nullopt;
        for (auto it = params->begin(); it != params->end(); ++it) {
            AnalyticsParameter p;
            p.name = it.key();
            if (!AnalyticsParameter::ValueFromJson(it.value(), p.value)) return std::nullopt;
            e.parameters.push_back(std::move(p));
        }
    }
    return e;
}
