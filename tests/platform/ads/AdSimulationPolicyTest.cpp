/*
 * Checks that an ad policy takes its settings from JSON and rejects bad input with a clear
 * message, and that the simulated clock moves only forwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ads/AdSimulationPolicy.h"
#include "platform/ads/DateTime.h"

namespace {
TEST(AdSimulationPolicyTest, AppliesKnownKeysAndRefusesBadOnesWhole) {
    AdSimulationPolicy p;
    std::string error;
    ASSERT_TRUE(p.Apply(nlohmann::json::parse(R"({"viewer": "skip", "rewardOrder": "afterClose",
        "formats": {"direct.rewarded": {"fillRate": 0.25, "failNextLoads": 2}}})"),
                        error))
        << error;
    EXPECT_EQ(p.viewer, AdViewerAction::Skip);
    EXPECT_EQ(p.rewardOrder, AdRewardOrder::AfterClose);
    EXPECT_FLOAT_EQ(p.Format("direct.rewarded").fillRate, 0.25f);
    EXPECT_EQ(p.Format("direct.rewarded").failNextLoads, 2);

    struct Case {
        const char* json;
        const char* message;
    };
    const Case bad[] = {
        {R"({"viewr": "skip"})", "unknown ad policy key \"viewr\""},
        {R"({"viewer": "dance"})", "\"viewer\" must be"},
        {R"({"duplicateRate": 2})", "between 0 and 1"},
        {R"({"formats": {"mediation.video": {}}})", "unknown ad format"},
        {R"({"seed": -1})", "whole number"},
        {R"([1, 2])", "must be an object"},
    };
    // The policy already holds the good settings from above, so a refused document has something
    // to damage. The viewer is compared with a copy taken just before each attempt.
    for (const Case& k : bad) {
        SCOPED_TRACE(k.json);
        AdSimulationPolicy before = p;
        std::string e;
        EXPECT_FALSE(p.Apply(nlohmann::json::parse(k.json), e));
        EXPECT_NE(e.find(k.message), std::string::npos) << e;
        EXPECT_EQ(p.viewer, before.viewer);
    }
}

TEST(DateTimeTest, AdvancesExactlyAndPrintsUtc) {
    // The clock is shared, so it is reset at both ends of the test.
    DateTime::ResetClock();
    DateTime a = DateTime::UtcNow();
    DateTime::AdvanceClock(10.0);
    EXPECT_EQ(DateTime::UtcNow(), a.AddSeconds(10.0));
    DateTime::AdvanceClock(-5.0);  // time never runs back
    EXPECT_EQ(DateTime::UtcNow(), a.AddSeconds(10.0));
    // Zero stands for the start of 2024: 31 days lead to 1 February, and 3661.5 s add one hour,
    // one minute and 1.5 s.
    EXPECT_EQ(DateTime{0}.AddSeconds(86400 * 31 + 3661.5).ToString(), "2024-02-01T01:01:01.500Z");
    DateTime::ResetClock();
}
}  // namespace
