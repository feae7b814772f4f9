/*
 * Checks the simulated attribution SDK, which keeps ad revenue and named events as records in
 * memory and in a JSON lines file, and the notifier that reports foreground and background
 * changes. Both hold static state, so the fixture resets the simulation around each test and the
 * notifier afterwards. Records are compared whole after a trip through the file, while malformed
 * input must produce no record at all.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/analytics/AppStateNotifier.h"
#include "platform/analytics/AttributionSdk.h"
#include "platform/analytics/JsonLinesFile.h"
#include "platform/analytics/SimulatedAttributionSdk.h"

namespace {
class AttributionSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        AttributionSdk::Install(nullptr);
        Sdk().ResetSimulation();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chitin-attribution-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Sdk().ResetSimulation();
        Sdk().SetClock(nullptr);
        AppStateNotifier::Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static SimulatedAttributionSdk& Sdk() { return AttributionSdk::Simulated(); }
    std::filesystem::path dir_;
};

TEST_F(AttributionSdkTest, RevenueAndEventsRoundTripThroughTheRecordFile) {
    double now = 7.0;
    Sdk().SetClock([&] { return now; });
    Sdk().SetRecordFolder(dir_);
    Sdk().LogAdRevenue(
        {"GoogleMobileAdsMediationAppLovin", MediationNetwork::GoogleAdMob, "EUR", 0.004},
        {{"ad_unit_name", "Bidding"}, {"ad_format", "REWARD_ADMOB"}});
    now = 61.5;
    Sdk().SendEvent("SESSION", {{"SESSION", "Session_1_Minutes"}});
    Sdk().SendEvent("empty", {});

    auto records = Sdk().Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(*records[0].Find("ad_format"), "REWARD_ADMOB");
    EXPECT_EQ(records[1].time, 61.5);

    std::vector<AttributionRecord> read;
    // The record folder is still set at this point, so each record has to be in the file as soon
    // as its call returns, not only once the file is closed.
    for (const auto& j : JsonLinesFile::Read(dir_ / SimulatedAttributionSdk::kFileName)) {
        auto r = AttributionRecord::FromJson(j);
        ASSERT_TRUE(r) << j.dump();
        read.push_back(*r);
    }
    EXPECT_EQ(read, records);
    EXPECT_EQ(Sdk().Revenues().size(), 1u);
    EXPECT_EQ(Sdk().EventsNamed("SESSION").size(), 1u);
}

TEST_F(AttributionSdkTest, RevenueThatIsNotANumberIsRefused) {
    // JSON has no form for NaN or infinity, so such a revenue could not be read back; it is
    // refused before it becomes a record.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        Sdk().LogAdRevenue({"net", MediationNetwork::IronSource, "USD", bad}, {});
    }
    EXPECT_TRUE(Sdk().Records().empty());
}

TEST_F(AttributionSdkTest, MalformedRecordLinesReadAsNothing) {
    // Each line is valid JSON, so parse succeeds and the refusal comes from FromJson: an unknown
    // mediation name, a number where a text value belongs, a time given as text, an unknown kind,
    // and an array instead of an object.
    const char* lines[] = {
        R"({"t":1,"kind":"ad_revenue","network":"n","mediation":"Nope","revenue":1,"currency":"USD","extra":{}})",
        R"({"t":1,"kind":"event","event":"E","values":{"k":3}})",
        R"({"t":"soon","kind":"event","event":"E","values":{}})",
        R"({"t":1,"kind":"other"})",
        R"([1,2])",
    };
    for (const char* l : lines) {
        EXPECT_FALSE(AttributionRecord::FromJson(nlohmann::ordered_json::parse(l))) << l;
    }
}

TEST_F(AttributionSdkTest, AppStateNotifierRaisesOncePerChange) {
    std::vector<AppState> seen;
    // The state starts as Foreground, so of the four calls only the second and fourth change it
    // and raise the event. The handler writes to a local vector and must not be raised after this
    // body returns.
    AppStateNotifier::AppStateChanged += [&](AppState s) { seen.push_back(s); };
    AppStateNotifier::Notify(AppState::Foreground);  // already there
    AppStateNotifier::Notify(AppState::Background);
    AppStateNotifier::Notify(AppState::Background);
    AppStateNotifier::Notify(AppState::Foreground);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}
}  // namespace
