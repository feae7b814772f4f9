#pragma once
// The address of the privacy-policy page the home screen's button opens. It is a setting in
// content/config/privacy.json ({"privacyPolicyUrl": "https://..."}), read once on first use; a
// missing file or an address the system browser must not be handed (not http or https) is
// reported and reads as empty, and the button then opens nothing.

#include <filesystem>
#include <string>
#include <vector>

class PrivacyPolicyConfig {
public:
    static constexpr const char* kFileName = "privacy.json";
    static constexpr const char* kUrlKey = "privacyPolicyUrl";

    // Empty when not configured.
    static const std::string& Url();

    // Reads <content>/config/privacy.json; errors name the file and the key.
    static bool Load(std::vector<std::string>* errors = nullptr);
    static bool LoadFile(const std::filesystem::path& file, std::vector<std::string>* errors);
    // For the content validator: checks without keeping anything.
    static bool Validate(const std::filesystem::path& file, std::vector<std::string>& errors);

    static void Unload();
};
