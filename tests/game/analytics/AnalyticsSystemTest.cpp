/*
 * Checks how the analytics system follows the settings store, passes on application pauses and
 * clears itself on an engine reset. Each test gets its own temporary directory, and opening the
 * settings store there makes record files appear in it. The store has to be closed before the
 * directory is removed.
 */
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "engine/app/Application.h"
#include "engine/time/Time.h"
#include "platform/analytics/AppStateNotifier.h"
#include "platform/analytics/JsonLinesFile.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {
class AnalyticsSystemTest : public AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable string; dir_ is
        // taken from the pattern only after that.
        std::string pattern = (std::filesystem::temp_directory_path() / "chitin-records-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Closed first, so that the DeleteAll in the base teardown does not work on a store whose
        // directory is about to go.
        PlayerPrefs::Close();
        AnalyticsTest::TearDown();
        // With an error_code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_F(AnalyticsSystemTest, RecordsGoBesideTheSettingsStoreAndStayInMemoryWithoutOne) {
    Tick();
    Sdk().LogEvent("before");  // memory-only store: no file anywhere
    EXPECT_TRUE(AnalyticsSystem::Instance().recordFolder().empty());

    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    Tick(0.5f);
    Sdk().LogEvent("Session_1_Minutes");
    Attribution().SendEvent("SESSION", {{"SESSION", "Session_1_Minutes"}});

    auto lines = JsonLinesFile::Read(dir_ / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    auto e = AnalyticsEvent::FromJson(lines[0]);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->name, "Session_1_Minutes");
    EXPECT_FLOAT_EQ(static_cast<float>(e->time), Time::realtimeSinceStartup);
    auto attribution = JsonLinesFile::Read(dir_ / "attribution.jsonl");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["values"]["SESSION"], "Session_1_Minutes");

    PlayerPrefs::Close();
    Tick();
    Sdk().LogEvent("after");
    // The file keeps its single line while the SDK still counts the new event: closing the store
    // ends the writing, not the logging.
    EXPECT_EQ(JsonLinesFile::Read(dir_ / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(Sdk().CountOf("after"), 1u);
}

TEST_F(AnalyticsSystemTest, PauseChangesReachTheAppStateNotifier) {
    std::vector<AppState> seen;
    AppStateNotifier::AppStateChanged += [&](AppState s) { seen.push_back(s); };
    Tick();
    Application::SetApplicationPause(true);
    Application::SetApplicationPause(false);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(AnalyticsSystemTest, AResetJoinsHeldChecksAndDropsTheirAnswers) {
    Sdk().policy.holdChecks = true;
    int ran = 0;
    Sdk().CheckAndFixDependenciesAsync()->ContinueWithOnMainThread(
        [&](const DependencyCheck&) { ++ran; });
    Tick();
    Engine::Reset();  // the system is still installed: it resets the stand-ins
    EXPECT_EQ(Sdk().PendingChecks(), 0u);
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    EXPECT_FALSE(Sdk().policy.holdChecks);
    // A continuation that was only postponed would run in this drain, so a count of zero shows it
    // was dropped.
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, 0);
}
}  // namespace
