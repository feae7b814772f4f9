/*
 * Checks the format rules for ad ids, the repository's own ad configuration, and the errors
 * reported for a bad file. The first test calls the checkers directly, the second validates the
 * real file, and the third loads a temporary file into AdsIds and reads the ids back. That load
 * changes state shared by the process, so the last test unloads it again at its end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/scene/Resources.h"
#include "game/ads/AdsIds.h"

namespace {
TEST(AdsIdsTest, PublishedFormsAreCheckedCharacterByCharacter) {
    struct Case {
        // A function pointer lets one table serve all four checkers.
        bool (*check)(const std::string&);
        const char* value;
        bool ok;
    };
    // A bad value breaks one rule at a time, so a failure points to that rule: "0000000g0" has the
    // right 9 characters but one is not hexadecimal, while "0000000000" has good characters but is
    // 10 long.
    const Case cases[] = {
        {AdsIds::IsMediationAppKey, "00000000f", true},
        {AdsIds::IsMediationAppKey, "00000000F", false},
        {AdsIds::IsMediationAppKey, "0000000g0", false},
        {AdsIds::IsMediationAppKey, "0000000000", false},
        {AdsIds::IsMediationAdUnitId, "testbanner000000", true},
        {AdsIds::IsMediationAdUnitId, "testBanner000000", false},
        {AdsIds::IsMediationAdUnitId, "testbanner00000", false},
        {AdsIds::IsDirectAdUnitId, "ca-app-pub-0000000000000000/0000000001", true},
        {AdsIds::IsDirectAdUnitId, "ca-app-pub-0000000000000000~0000000001", false},
        {AdsIds::IsDirectAdUnitId, "ca-app-pub-000000000000000a/0000000001", false},
        {AdsIds::IsDirectAdUnitId, "ca-app-pub-0000000000000000/00000000011", false},
        {AdsIds::IsDirectAdUnitId, "xx-app-pub-0000000000000000/0000000001", false},
        {AdsIds::IsHashedTestDeviceId, "0123456789ABCDEF0123456789ABCDEF", true},
        {AdsIds::IsHashedTestDeviceId, "0123456789abcdef0123456789abcdef", false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.check(k.value), k.ok) << k.value;
}

TEST(AdsIdsTest, TheRepositoryConfigIsValid) {
    std::vector<std::string> errors;
    EXPECT_TRUE(AdsIds::Validate(Resources::ContentRoot() / "config" / "ads.json", errors));
    // The message is evaluated only when the check fails, that is when errors has an entry, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(AdsIdsTest, AMalformedIdIsNamedByKeyNeverByValueAndReadsEmpty) {
    // Its own name: ctest runs other cases of this binary at the same moment.
    auto file = std::filesystem::temp_directory_path() /
                ("chitin_ads_ids_test_" + std::to_string(::getpid()) + ".json");
    {
        // The inner block closes the stream, which writes the file out in full before LoadFile
        // opens it.
        std::ofstream out(file);
        // The file holds two faults. "SECRETKEY" has the right length of 9 but not the right
        // characters, and appOpenTier3 is left out.
        out << R"({"mediation": {"appKey": "SECRETKEY", "interstitialAdUnitId": "testinterstit000",
                   "rewardedAdUnitId": "testrewarded0000", "bannerAdUnitId": "testbanner000000"},
                   "direct": {"interstitialAdUnitId": "ca-app-pub-0000000000000000/0000000001",
                   "rewardedAdUnitId": "ca-app-pub-0000000000000000/0000000002",
                   "appOpenTier1": "ca-app-pub-0000000000000000/0000000003",
                   "appOpenTier2": "ca-app-pub-0000000000000000/0000000004"},
                   "testDeviceIds": ["SIMULATOR"]})";
    }
    Debug::SetEcho(false);
    Debug::ClearRecorded();
    std::vector<std::string> errors;
    EXPECT_FALSE(AdsIds::LoadFile(file, &errors));
    // Fatal, because both entries are indexed below. The malformed key is reported ahead of the
    // missing one.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "mediation.appKey: malformed (expected 9 lowercase hexadecimal characters)");
    EXPECT_NE(errors[1].find("direct.appOpenTier3: missing"), std::string::npos);
    EXPECT_EQ(AdsIds::SDKKey(), "");
    // A failed load still keeps the ids that passed: the bad one reads as empty, the good one as
    // written.
    EXPECT_EQ(AdsIds::BannerAdUnitId(), "testbanner000000");
    // The error text names the key and the expected form, and the log must not give away the value
    // either.
    for (const auto& line : Debug::Recorded())
        EXPECT_EQ(line.find("SECRETKEY"), std::string::npos);
    AdsIds::Unload();
    Debug::SetEcho(true);
    std::filesystem::remove(file);
}
}  // namespace
