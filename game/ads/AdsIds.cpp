/*
 * Reads the ad identifiers from a JSON settings file, checks each against a fixed character
 * pattern and serves them from one shared record. Each getter goes through Get(), which loads the
 * file on first use; LoadFile() replaces the whole record, while Validate() parses into a scratch
 * copy and leaves it alone. Problems are gathered as text, so one pass reports every bad key
 * instead of stopping at the first.
 */
#include "game/ads/AdsIds.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"

namespace {
struct Ids {
    // Set after any load attempt, even a failed one, so a missing file is not read and logged
    // again on each getter call.
    bool loaded = false;
    std::string sdkKey, interstitial, rewarded, banner;
    std::string interstitialAdmob, rewardAdmob, tier1, tier2, tier3;
    std::vector<std::string> testDevices;
};
Ids g_ids;

// Exact length first, then each character against the predicate; the form checks below are built
// on this.
bool All(const std::string& s, size_t n, bool (*ok)(char)) {
    if (s.size() != n) return false;
    for (char c : s) {
        if (!ok(c)) return false;
    }
    return true;
}
bool LowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool UpperHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
bool LowerAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}
bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The reference points into the shared record, so its contents change under the caller after a
// later LoadFile() or Unload().
const Ids& Get() {
    if (!g_ids.loaded) AdsIds::Load();
    return g_ids;
}

// Reads one string; on a bad form the message names the key and the form, never the value.
std::string Take(const nlohmann::json& section, const std::string& where, const char* key,
                 bool (*valid)(const std::string&), const char* form,
                 std::vector<std::string>& errors) {
    // The order of the tests matters: indexing a const JSON object by an absent key is undefined,
    // so contains() has to pass before section[key] is evaluated.
    if (!section.is_object() || !section.contains(key) || !section[key].is_string()) {
        errors.push_back(where + "." + key + ": missing (expected " + form + ")");
        return {};
    }
    std::string v = section[key];
    if (!valid(v)) {
        errors.push_back(where + "." + key + ": malformed (expected " + form + ")");
        return {};
    }
    return v;
}

// Fills what it can and returns false if anything was reported; fields that passed keep their
// values even when others failed.
bool Parse(const std::filesystem::path& file, Ids& out, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return false;
    }
    // The last two arguments turn exceptions off, so a syntax error comes back as a discarded
    // value, and let the file contain comments.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(file.string() + ": not a JSON object");
        return false;
    }
    // The caller's list may already hold messages, so success means that none were added here: 2
    // before and 2 after is true, 2 before and 3 after is false.
    size_t before = errors.size();
    const char* unit = "16 lowercase letters and digits";
    const char* direct = "ca-app-pub- then 16 digits, a slash and 10 digits";
    // An absent section becomes an empty object, so Take() reports each of its keys by name.
    nlohmann::json m = j.value("mediation", nlohmann::json::object());
    nlohmann::json d = j.value("direct", nlohmann::json::object());
    out.sdkKey = Take(m, "mediation", "appKey", AdsIds::IsMediationAppKey,
                      "9 lowercase hexadecimal characters", errors);
    out.interstitial =
        Take(m, "mediation", "interstitialAdUnitId", AdsIds::IsMediationAdUnitId, unit, errors);
    out.rewarded =
        Take(m, "mediation", "rewardedAdUnitId", AdsIds::IsMediationAdUnitId, unit, errors);
    out.banner = Take(m, "mediation", "bannerAdUnitId", AdsIds::IsMediationAdUnitId, unit, errors);
    out.interstitialAdmob =
        Take(d, "direct", "interstitialAdUnitId", AdsIds::IsDirectAdUnitId, direct, errors);
    out.rewardAdmob =
        Take(d, "direct", "rewardedAdUnitId", AdsIds::IsDirectAdUnitId, direct, errors);
    out.tier1 = Take(d, "direct", "appOpenTier1", AdsIds::IsDirectAdUnitId, direct, errors);
    out.tier2 = Take(d, "direct", "appOpenTier2", AdsIds::IsDirectAdUnitId, direct, errors);
    out.tier3 = Take(d, "direct", "appOpenTier3", AdsIds::IsDirectAdUnitId, direct, errors);
    out.testDevices.clear();
    if (j.contains("testDeviceIds") && j["testDeviceIds"].is_array()) {
        int i = 0;
        for (const auto& e : j["testDeviceIds"]) {
            // An entry that is not a string turns into empty text, which fails the 32-character
            // check and is reported like any other malformed one.
            std::string v = e.is_string() ? e.get<std::string>() : std::string();
            if (v == "SIMULATOR" || AdsIds::IsHashedTestDeviceId(v)) {
                out.testDevices.push_back(v);
            } else {
                errors.push_back("testDeviceIds[" + std::to_string(i) +
                                 "]: malformed (expected \"SIMULATOR\" or 32 uppercase "
                                 "hexadecimal characters)");
            }
            // Advances for rejected entries too, so the index in a message is the position in the
            // file: a bad second entry is testDeviceIds[1].
            ++i;
        }
    } else {
        errors.push_back("testDeviceIds: missing (expected a list)");
    }
    return errors.size() == before;
}
}  // namespace

bool AdsIds::IsMediationAppKey(const std::string& s) {
    return All(s, 9, LowerHex);
}
bool AdsIds::IsMediationAdUnitId(const std::string& s) {
    return All(s, 16, LowerAlnum);
}
bool AdsIds::IsHashedTestDeviceId(const std::string& s) {
    return All(s, 32, UpperHex);
}

// Fixed offsets: the prefix fills 0 to 10, the first digits 11 to 26, the slash sits at 27 and the
// last ten digits run from 28 to 37, 38 in total. The size test comes first so that s[27] and both
// substr() calls stay in range.
bool AdsIds::IsDirectAdUnitId(const std::string& s) {
    static const std::string prefix = "ca-app-pub-";
    if (s.size() != 38 || s.compare(0, prefix.size(), prefix) != 0 || s[27] != '/') return false;
    return All(s.substr(11, 16), 16, Digit) && All(s.substr(28), 10, Digit);
}

bool AdsIds::LoadFile(const std::filesystem::path& file, std::vector<std::string>* errors) {
    std::vector<std::string> local;
    Ids next;
    bool ok = Parse(file, next, local);
    next.loaded = true;
    // Swapped in whole, even after errors, so no value of an earlier file survives next to the new
    // ones.
    g_ids = std::move(next);
    for (const auto& e : local)
        Debug::LogError("Ad configuration: " + e);
    // The messages are logged in any case; a caller that passes null only gives up its own copy of
    // them.
    if (errors) errors->insert(errors->end(), local.begin(), local.end());
    return ok;
}

bool AdsIds::Load(std::vector<std::string>* errors) {
    return LoadFile(Resources::ContentRoot() / "config" / "ads.json", errors);
}

bool AdsIds::Validate(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Ids scratch;
    return Parse(file, scratch, errors);
}

// Clears the loaded flag along with the values, so the next getter reads the file again.
void AdsIds::Unload() {
    g_ids = Ids{};
}

const std::string& AdsIds::SDKKey() {
    return Get().sdkKey;
}
const std::string& AdsIds::InterstitialAdUnitId() {
    return Get().interstitial;
}
const std::string& AdsIds::RewardedAdUnitId() {
    return Get().rewarded;
}
const std::string& AdsIds::BannerAdUnitId() {
    return Get().banner;
}
const std::string& AdsIds::InterstitialAdUnitIdAdmob() {
    return Get().interstitialAdmob;
}
const std::string& AdsIds::RewardAdUnitIdAdmob() {
    return Get().rewardAdmob;
}
const std::string& AdsIds::AppOpenAdTier1() {
    return Get().tier1;
}
const std::string& AdsIds::AppOpenAdTier2() {
    return Get().tier2;
}
const std::string& AdsIds::AppOpenAdTier3() {
    return Get().tier3;
}
const std::vector<std::string>& AdsIds::TestDeviceIds() {
    return Get().testDevices;
}
