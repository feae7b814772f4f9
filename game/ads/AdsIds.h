#pragma once
// Every ad identifier of the game. The values are settings in content/config/ads.json, read
// and checked once at start-up against the forms the vendors publish; a malformed one is
// reported by key (never by value: identifiers are not written to the log) and reads as empty,
// which the SDKs refuse cleanly.

#include <filesystem>
#include <string>
#include <vector>

class AdsIds {
public:
    static const std::string& SDKKey();
    static const std::string& InterstitialAdUnitId();
    static const std::string& RewardedAdUnitId();
    static const std::string& BannerAdUnitId();
    static const std::string& InterstitialAdUnitIdAdmob();
    static const std::string& RewardAdUnitIdAdmob();
    static const std::string& AppOpenAdTier1();
    static const std::string& AppOpenAdTier2();
    static const std::string& AppOpenAdTier3();
    // "SIMULATOR" and the hashed ids of the test devices.
    static const std::vector<std::string>& TestDeviceIds();

    // Reads and checks <content>/config/ads.json; errors name the key and the expected form.
    // Called on first use when nobody called it at start-up.
    static bool Load(std::vector<std::string>* errors = nullptr);
    static bool LoadFile(const std::filesystem::path& file, std::vector<std::string>* errors);
    // For the content validator: checks without keeping anything.
    static bool Validate(const std::filesystem::path& file, std::vector<std::string>& errors);

    // The published forms.
    static bool IsMediationAppKey(const std::string& s);     // 9 lowercase hex characters
    static bool IsMediationAdUnitId(const std::string& s);   // 16 lowercase letters and digits
    static bool IsDirectAdUnitId(const std::string& s);      // ca-app-pub-<16 digits>/<10 digits>
    static bool IsHashedTestDeviceId(const std::string& s);  // 32 uppercase hex characters

    static void Unload();
};
