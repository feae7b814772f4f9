/*
 * Reads one JSON setting and keeps it in a file-level record. Load builds the path under the
 * content root, and LoadFile parses the file, replaces the record and logs each error. Validate
 * runs the same parser into a scratch string, so its checks match those of a real load. After
 * Unload the next Url call reads the file again.
 */
#include "game/flow/PrivacyPolicyConfig.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"

namespace {
struct PrivacyPolicySettings {
    bool loaded = false;
    std::string url;
};
PrivacyPolicySettings g_privacyPolicy;

bool ParsePrivacyPolicy(const std::filesystem::path& file, std::string& url,
                        std::vector<std::string>& errors) {
    const std::string label = file.filename().string();
    std::ifstream in(file);
    if (!in) {
        errors.push_back(label + ": cannot be read");
        return false;
    }
    // The last two arguments turn exceptions off, so bad input comes back as a discarded value,
    // and allow comments in the file.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(label + ": not a JSON object");
        return false;
    }
    const char* key = PrivacyPolicyConfig::kUrlKey;
    if (!j.contains(key) || !j[key].is_string()) {
        errors.push_back(label + "/" + key + ": missing (expected an http or https address)");
        return false;
    }
    std::string value = j[key].get<std::string>();
    if (!Application::IsOpenableUrl(value)) {
        errors.push_back(label + "/" + key + ": not an http or https address");
        return false;
    }
    url = std::move(value);
    return true;
}
}  // namespace

// The reference points into the shared record, so a later load or Unload changes the string behind
// it.
const std::string& PrivacyPolicyConfig::Url() {
    if (!g_privacyPolicy.loaded) Load();
    return g_privacyPolicy.url;
}

bool PrivacyPolicyConfig::LoadFile(const std::filesystem::path& file,
                                   std::vector<std::string>* errors) {
    std::vector<std::string> local;
    PrivacyPolicySettings next;
    bool ok = ParsePrivacyPolicy(file, next.url, local);
    // Set even when parsing failed, so Url does not read the file and log the same errors again on
    // every call.
    next.loaded = true;
    g_privacyPolicy = std::move(next);
    for (const auto& e : local)
        Debug::LogError("Privacy policy configuration: " + e);
    if (errors) errors->insert(errors->end(), local.begin(), local.end());
    return ok;
}

bool PrivacyPolicyConfig::Load(std::vector<std::string>* errors) {
    return LoadFile(Resources::ContentRoot() / "config" / kFileName, errors);
}

bool PrivacyPolicyConfig::Validate(const std::filesystem::path& file,
                                   std::vector<std::string>& errors) {
    std::string scratch;
    return ParsePrivacyPolicy(file, scratch, errors);
}

void PrivacyPolicyConfig::Unload() {
    g_privacyPolicy = PrivacyPolicySettings{};
}
