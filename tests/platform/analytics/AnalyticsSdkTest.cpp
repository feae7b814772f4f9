/*
 * Drives the simulated analytics SDK through dependency checks that answer on worker threads,
 * main-thread continuations, event logging and the record file. The tests share one simulation and
 * one static main-thread queue, so the fixture resets both before and after each test. A check
 * test sets the policy, starts the check, settles the workers, and drains the queue if a
 * main-thread continuation is due. Event tests log under a clock they control and compare what
 * memory holds with what the file gives back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/ads/MainThreadQueue.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/DependencyCheck.h"
#include "platform/analytics/JsonLinesFile.h"
#include "platform/analytics/SimulatedAnalyticsSdk.h"

namespace {
class AnalyticsSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticsSdk::Install(nullptr);
        Sdk().ResetSimulation();
        MainThreadQueue::BindToCurrentThread();
        MainThreadQueue::Clear();
        // mkdtemp overwrites the trailing XXXXXX in place, so the path has to sit in a writable
        // string; the finished name is then copied to dir_.
        std::string pattern = (std::filesystem::temp_directory_path() / "chitin-analytics-XXXXXX");
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        Sdk().ResetSimulation();
        // Tests install clocks that capture a local variable by reference, so the clock must be
        // dropped once the test body has returned.
        Sdk().SetClock(nullptr);
        MainThreadQueue::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    static SimulatedAnalyticsSdk& Sdk() { return AnalyticsSdk::Simulated(); }

    std::filesystem::path dir_;
};

TEST_F(AnalyticsSdkTest, CheckAnswersOnAWorkerAndTheMainThreadContinuationWaitsForTheDrain) {
    const auto main = std::this_thread::get_id();
    // Atomic because the worker writes it while the test thread reads it; ranOnMain can be a plain
    // bool since its continuation runs inside Drain on this thread.
    std::atomic<bool> onWorker{false};
    bool ranOnMain = false;
    DependencyStatus seen = DependencyStatus::UnavailableOther;

    // Set before the check starts, so the worker cannot answer ahead of the assertions below.
    Sdk().policy.holdChecks = true;
    auto check = Sdk().CheckAndFixDependenciesAsync();
    check->ContinueWith(
        [&](const DependencyCheck&) { onWorker = std::this_thread::get_id() != main; });
    check->ContinueWithOnMainThread([&](const DependencyCheck& c) {
        ranOnMain = std::this_thread::get_id() == main;
        seen = c.Result();
    });
    EXPECT_EQ(Sdk().DefaultInstance(), nullptr);

    // Held: however long the game waits, nothing answers.
    Sdk().SettleChecks();
    EXPECT_FALSE(check->IsCompleted());
    EXPECT_EQ(Sdk().PendingChecks(), 1u);
    MainThreadQueue::Drain();
    EXPECT_FALSE(ranOnMain);

    Sdk().ReleaseHeldChecks();
    Sdk().SettleChecks();
    EXPECT_TRUE(check->IsCompleted());
    EXPECT_TRUE(onWorker);
    EXPECT_FALSE(ranOnMain);  // queued, not run on the worker
    MainThreadQueue::Drain();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(seen, DependencyStatus::Available);
    ASSERT_NE(Sdk().DefaultInstance(), nullptr);

    // Added after completion: runs at once, on the caller's thread.
    bool late = false;
    check->ContinueWith([&](const DependencyCheck&) { late = std::this_thread::get_id() == main; });
    EXPECT_TRUE(late);
}

TEST_F(AnalyticsSdkTest, PolicyDecidesTheAnswerAndTheDefaultApp) {
    // One policy and its expected outcome. A fault outranks the status: the last case asks for
    // Available but must report UnavailableOther, carry the fault text and create no default app.
    struct Case {
        DependencyStatus status;
        std::string fault;
        bool app;
    };
    const Case cases[] = {
        {DependencyStatus::Available, "", true},
        {DependencyStatus::UnavailableMissing, "", false},
        {DependencyStatus::UnavailableUpdating, "", false},
        {DependencyStatus::Available, "play services crashed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(DependencyStatusName(c.status)) + " " + c.fault);
        // Without a reset per case, the default app created by the first case could still be there
        // when the next one expects none.
        Sdk().ResetSimulation();
        Sdk().policy.dependencyStatus = c.status;
        Sdk().policy.checkFault = c.fault;
        auto check = Sdk().CheckAndFixDependenciesAsync();
        ASSERT_TRUE(check->Wait(std::chrono::seconds(10)));
        Sdk().SettleChecks();
        EXPECT_EQ(check->IsFaulted(), !c.fault.empty());
        EXPECT_EQ(check->Error(), c.fault);
        EXPECT_EQ(check->Result(), c.fault.empty() ? c.status : DependencyStatus::UnavailableOther);
        EXPECT_EQ(Sdk().DefaultInstance() != nullptr, c.app);
    }
}

TEST_F(AnalyticsSdkTest, ManyChecksFromManyThreadsAllAnswerOnceAndResetJoinsHeldOnes) {
    std::atomic<int> answered{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t) {
        callers.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                // The returned handle is dropped at once, so the check has to live on until its
                // continuation has run. That may happen on a worker, or on this thread if the
                // answer came first, hence the atomic counter.
                Sdk().CheckAndFixDependenciesAsync()->ContinueWith(
                    [&](const DependencyCheck&) { ++answered; });
                Sdk().LogEvent("tick");
            }
        });
    }
    for (auto& c : callers)
        c.join();
    // Settling comes after the joins, when no caller can start another check: 4 threads times 25
    // rounds gives 100 answers.
    Sdk().SettleChecks();
    EXPECT_EQ(answered, 100);
    EXPECT_EQ(Sdk().checksStarted(), 100);
    EXPECT_EQ(Sdk().CountOf("tick"), 100u);

    // A check still held when the run ends is released and joined, never left running.
    Sdk().policy.holdChecks = true;
    auto held = Sdk().CheckAndFixDependenciesAsync();
    Sdk().ResetSimulation();
    EXPECT_TRUE(held->IsCompleted());
    EXPECT_EQ(Sdk().PendingChecks(), 0u);
}

TEST_F(AnalyticsSdkTest, FirstCompletionWins) {
    // No worker is involved: Complete runs the continuation on this thread, so a plain int can
    // count it. The later Complete and Fail change neither the result nor the fault state.
    DependencyCheck check;
    int runs = 0;
    check.ContinueWith([&](const DependencyCheck&) { ++runs; });
    check.Complete(DependencyStatus::UnavailableMissing);
    check.Complete(DependencyStatus::Available);
    check.Fail("late");
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(check.IsFaulted());
}

TEST_F(AnalyticsSdkTest, EventsKeepTheirParametersInOrderAndSwitchesApply) {
    double now = 4.25;
    Sdk().SetClock([&] { return now; });
    Sdk().LogEvent("login");
    Sdk().LogEvent("KWEL_LevelStart_V1", "KWEL_Current_Level", "3");
    Sdk().LogEvent("ad_impression", {{"value", 0.012}, {"currency", "USD"}, {"count", 2}});
    auto events = Sdk().Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].parameters.empty());
    EXPECT_EQ(events[1].Find("KWEL_Current_Level")->value, AnalyticsParameter::Value("3"));
    EXPECT_EQ(events[2].parameters[0].name, "value");
    EXPECT_EQ(events[2].parameters[2].value, AnalyticsParameter::Value(int64_t{2}));
    EXPECT_EQ(events[2].time, 4.25);

    Sdk().SetAnalyticsCollectionEnabled(false);
    Sdk().LogEvent("dropped");
    EXPECT_EQ(Sdk().CountOf("dropped"), 0u);

    // Collection is still switched off here, and the fault throws all the same.
    Sdk().policy.logEventFault = "binding broken";
    EXPECT_THROW(Sdk().LogEvent("x"), std::runtime_error);
}

TEST_F(AnalyticsSdkTest, RecordFileRoundTripsEveryEventAndSkipsDamagedLines) {
    double now = 0;
    Sdk().SetClock([&] { return now; });
    Sdk().SetRecordFolder(dir_);
    Sdk().SetConsent({{ConsentType::AdStorage, ConsentStatus::Granted}});
    now = 1.5;
    Sdk().LogEvent("login");
    now = 2.25;
    Sdk().LogEvent("KWEL_LevelQuit_12");
    // 0.1 + 0.2 is 0.30000000000000004, which survives only if doubles are written with enough
    // digits. The quote, backslash and newline need escaping, or one event would no longer be one
    // line.
    Sdk().LogEvent("ad_impression", {{"value", 0.1 + 0.2},
                                     {"currency", "USD"},
                                     {"micros", int64_t{15000}},
                                     {"name", "quote \" and \\ and \n"}});
    Sdk().SetRecordFolder({});  // closes the file
    Sdk().LogEvent("memory only");

    // A torn last line, as a crash mid-write would leave it.
    { std::ofstream(dir_ / SimulatedAnalyticsSdk::kFileName, std::ios::app) << "{\"t\":3,\"ev"; }

    size_t skipped = 0;
    auto lines = JsonLinesFile::Read(dir_ / SimulatedAnalyticsSdk::kFileName, &skipped);
    EXPECT_EQ(skipped, 1u);
    std::vector<AnalyticsEvent> read;
    for (const auto& j : lines) {
        // The consent record shares the file but is not an event, so FromJson returns nothing for
        // it and it is passed over without counting as damaged.
        if (auto e = AnalyticsEvent::FromJson(j)) read.push_back(*e);
    }
    auto all = Sdk().Events();
    ASSERT_EQ(all.size(), 4u);
    // Drops "memory only", logged after the file was closed, leaving the three events that were
    // written.
    all.pop_back();
    EXPECT_EQ(read, all);  // names, parameter order and kinds, exact doubles, times
    EXPECT_EQ(lines.front()["consent"]["ad_storage"], "granted");
}

TEST_F(AnalyticsSdkTest, AnUnwritableFolderKeepsRecordsInMemory) {
    std::ofstream(dir_ / "file") << "x";
    Sdk().SetRecordFolder(dir_ / "file");  // a file where a folder should be
    EXPECT_TRUE(Sdk().recordFile().empty());
    Sdk().LogEvent("kept");
    EXPECT_EQ(Sdk().CountOf("kept"), 1u);
}
}  // namespace
