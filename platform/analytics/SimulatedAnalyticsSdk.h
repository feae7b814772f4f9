#pragma once
// The analytics SDK stand-in. Events are kept in memory (the newest kMaxEvents) and, when a
// record folder is set, appended to <folder>/analytics.jsonl with consent and collection
// changes, one JSON object per line (see AnalyticsEvent.h).
//
// The dependency check runs on a real worker thread, as the vendor's does. The policy decides
// its answer; with `holdChecks` the worker waits until ReleaseHeldChecks(), so a test can make
// the answer arrive as late as it likes. SettleChecks() blocks until every released check has
// answered: the game's analytics system calls it at the start of each frame, so in a game run
// a check asked for in one frame has answered by the next, whatever the machine's speed.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/JsonLinesFile.h"

class SimulatedAnalyticsSdk : public AnalyticsSdk {
public:
    struct Policy {
        DependencyStatus dependencyStatus = DependencyStatus::Available;
        // The worker waits for ReleaseHeldChecks() before answering.
        bool holdChecks = false;
        // Non-empty: the check fails with this exception message instead of answering.
        std::string checkFault;
        // Non-empty: LogEvent throws std::runtime_error with this message.
        std::string logEventFault;
    };

    static constexpr size_t kMaxEvents = 8192;
    static constexpr const char* kFileName = "analytics.jsonl";

    SimulatedAnalyticsSdk() = default;
    ~SimulatedAnalyticsSdk() override;
    SimulatedAnalyticsSdk(const SimulatedAnalyticsSdk&) = delete;
    SimulatedAnalyticsSdk& operator=(const SimulatedAnalyticsSdk&) = delete;

    // Read when a check is asked for; change it from the main thread.
    Policy policy;

    std::shared_ptr<DependencyCheck> CheckAndFixDependenciesAsync() override;
    const AnalyticsApp* DefaultInstance() const override;
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(std::string_view name,
                  const std::vector<AnalyticsParameter>& parameters) override;
    using AnalyticsSdk::LogEvent;

    // Checks.
    void ReleaseHeldChecks();
    // Waits for every check not held back; held ones stay pending.
    void SettleChecks();
    size_t PendingChecks() const;
    int checksStarted() const;

    // What the game reported; copies, so safe while other threads log.
    std::vector<AnalyticsEvent> Events() const;
    std::vector<AnalyticsEvent> EventsNamed(std::string_view name) const;
    size_t CountOf(std::string_view name) const;
    std::map<ConsentType, ConsentStatus> consent() const;
    // Collection starts enabled, as the vendor's does; events logged while it is off are dropped.
    bool collectionEnabled() const;
    void ClearEvents();

    // Empty: memory only. The file is appended to, never truncated.
    void SetRecordFolder(const std::filesystem::path& folder);
    std::filesystem::path recordFile() const;
    // Seconds stamped on each record (the game's real time); 0 when unset.
    void SetClock(std::function<double()> clock);

    // Back to a fresh SDK: held checks released and joined, records, consent, policy and app
    // cleared, the record file closed. The clock stays.
    void ResetSimulation();

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<DependencyCheck> check;
        bool held = false;
    };
    double Now() const;
    // With mutex_ held; only when the file is open: no line is built for memory-only runs.
    void Record(const nlohmann::ordered_json& line);
    void JoinFinished(bool includeHeld);

    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
    std::map<ConsentType, ConsentStatus> consent_;
    bool collection_ = true;
    std::function<double()> clock_;
    JsonLinesFile file_;

    std::optional<AnalyticsApp> app_;  // set by a worker, under mutex_; never moves once set

    // The gate the held workers wait on; shared with them.
    struct Gate;
    mutable std::mutex workersMutex_;
    std::shared_ptr<Gate> gate_;
    std::vector<Worker> workers_;
    int checksStarted_ = 0;
};
