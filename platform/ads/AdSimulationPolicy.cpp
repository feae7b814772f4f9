/*
 * Reads the settings for simulated ads from JSON and takes a change as a whole or not at all.
 * Apply works on a copy of the current policy, overwrites the settings whose keys are present, and
 * assigns the copy back at the end. The first value it refuses ends the call with a message in
 * error and the policy as it was. Absent keys keep their earlier values, so successive calls build
 * on each other. Format then looks up one format's settings.
 */
#include "platform/ads/AdSimulationPolicy.h"

namespace {
const char* kFormats[] = {"mediation.interstitial", "mediation.rewarded", "mediation.banner",
                          "direct.interstitial",    "direct.rewarded",    "direct.appopen"};

// An absent key counts as success and leaves out untouched, so false means a value of the wrong
// type. Flag follows the same rule.
bool Number(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_number()) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = j[key].get<float>();
    return true;
}

bool Flag(const nlohmann::json& j, const char* key, bool& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

// Both ends are allowed: 0 and 1 pass, 1.2 is refused. By then out already holds the refused
// value, so callers must pass a field they can throw away, as Apply does with its copy.
bool Rate(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    if (!Number(j, key, out, error)) return false;
    if (out < 0.f || out > 1.f) {
        error = std::string("\"") + key + "\" must be between 0 and 1";
        return false;
    }
    return true;
}
}  // namespace

const AdFormatPolicy& AdSimulationPolicy::Format(const std::string& key) const {
    // Static because a reference to it is returned and must outlive the call. A reference into
    // formats, by contrast, should not be kept across a successful Apply, which replaces the
    // container.
    static const AdFormatPolicy fallback;
    auto it = formats.find(key);
    return it == formats.end() ? fallback : it->second;
}

bool AdSimulationPolicy::Apply(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the ad policy must be an object";
        return false;
    }
    AdSimulationPolicy next = *this;
    static const char* known[] = {"seed",          "formats",           "viewer",
                                  "adDuration",    "closeEarlyAt",      "rewardOrder",
                                  "duplicateRate", "pauseAppDuringAds", "initFails",
                                  "initLatency",   "impressionRevenue", "impressionWithoutRevenue",
                                  "paidMicros",    "consent",           "reachability",
                                  "memory"};
    // A misspelt top-level key is an error instead of a setting that silently does nothing. A new
    // setting therefore needs its name in known as well as the code that reads it.
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) {
            error = "unknown ad policy key \"" + it.key() + "\"";
            return false;
        }
    }
    if (json.contains("seed")) {
        // The JSON parser stores whole numbers without a minus sign as unsigned, so 7 passes while
        // -1 and 7.5 are refused.
        if (!json["seed"].is_number_unsigned()) {
            error = "\"seed\" must be a whole number";
            return false;
        }
        next.seed = json["seed"].get<uint32_t>();
    }
    if (json.contains("formats")) {
        const auto& fs = json["formats"];
        if (!fs.is_object()) {
            error = "\"formats\" must be an object";
            return false;
        }
        for (auto it = fs.begin(); it != fs.end(); ++it) {
            bool known_format = false;
            for (const char* f : kFormats)
                known_format = known_format || it.key() == f;
            if (!known_format || !it.value().is_object()) {
                error = "unknown ad format \"" + it.key() + "\"";
                return false;
            }
            // The first mention of a format creates an entry with default settings; a later one
            // finds the existing entry. A format given only "fillRate" thus keeps its other
            // settings.
            AdFormatPolicy& f = next.formats[it.key()];
            const auto& v = it.value();
            if (!Rate(v, "fillRate", f.fillRate, error) ||
                !Number(v, "loadLatency", f.loadLatency, error) ||
                !Rate(v, "showFailRate", f.showFailRate, error))
                return false;
            if (v.contains("failNextLoads")) {
                // Signed and unsigned integers both count here, unlike for the seed, but a number
                // with a fraction does not.
                if (!v["failNextLoads"].is_number_integer()) {
                    error = "\"failNextLoads\" must be a whole number";
                    return false;
                }
                f.failNextLoads = v["failNextLoads"].get<int>();
            }
            if (v.contains("error") && v["error"].is_string()) f.error = v["error"];
            // A negative latency is raised to zero and not refused: -2 becomes 0.
            if (f.loadLatency < 0.f) f.loadLatency = 0.f;
        }
    }
    if (json.contains("viewer")) {
        // The type is tested first because get throws when the value is not text.
        std::string v = json["viewer"].is_string() ? json["viewer"].get<std::string>() : "";
        if (v == "watch") {
            next.viewer = AdViewerAction::Watch;
        } else if (v == "skip") {
            next.viewer = AdViewerAction::Skip;
        } else if (v == "closeEarly") {
            next.viewer = AdViewerAction::CloseEarly;
        } else {
            error = "\"viewer\" must be \"watch\", \"skip\" or \"closeEarly\"";
            return false;
        }
    }
    if (json.contains("rewardOrder")) {
        std::string v =
            json["rewardOrder"].is_string() ? json["rewardOrder"].get<std::string>() : "";
        if (v == "beforeClose") {
            next.rewardOrder = AdRewardOrder::BeforeClose;
        } else if (v == "afterClose") {
            next.rewardOrder = AdRewardOrder::AfterClose;
        } else if (v == "missing") {
            next.rewardOrder = AdRewardOrder::Missing;
        } else {
            error = "\"rewardOrder\" must be \"beforeClose\", \"afterClose\" or \"missing\"";
            return false;
        }
    }
    // The chain stops at the first failure, so error names the first bad setting in this order. Of
    // these numbers only duplicateRate is held to a range; the others are checked for type alone.
    if (!Number(json, "adDuration", next.adDuration, error) ||
        !Number(json, "closeEarlyAt", next.closeEarlyAt, error) ||
        !Rate(json, "duplicateRate", next.duplicateRate, error) ||
        !Flag(json, "pauseAppDuringAds", next.pauseAppDuringAds, error) ||
        !Flag(json, "initFails", next.initFails, error) ||
        !Number(json, "initLatency", next.initLatency, error) ||
        !Number(json, "impressionRevenue", next.impressionRevenue, error) ||
        !Flag(json, "impressionWithoutRevenue", next.impressionWithoutRevenue, error))
        return false;
    // Read as a 64-bit integer and not through Number, whose float is exact for every whole number
    // only up to 16,777,216.
    if (json.contains("paidMicros")) {
        if (!json["paidMicros"].is_number_integer()) {
            error = "\"paidMicros\" must be a whole number";
            return false;
        }
        next.paidMicros = json["paidMicros"].get<int64_t>();
    }
    *this = std::move(next);
    return true;
}
