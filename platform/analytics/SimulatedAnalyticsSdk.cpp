/*
 * Stands in for the analytics SDK, keeping events, consent and the collection switch in memory
 * and, when a folder is set, writing them to a file. Each dependency check runs on its own worker
 * thread, which can be held at a gate and answers as the policy says. workersMutex_ guards the
 * worker list, the gate and the check count; mutex_ guards the recorded state. Workers take mutex_
 * themselves, so they are joined without holding it.
 */
#include "platform/analytics/SimulatedAnalyticsSdk.h"

#include <condition_variable>
#include <stdexcept>

// Shared by the SDK and the workers held at it. Each worker has its own reference, so the gate
// lives on after ReleaseHeldChecks drops gate_.
struct SimulatedAnalyticsSdk::Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

SimulatedAnalyticsSdk::~SimulatedAnalyticsSdk() {
    // Has to come before the join, which would otherwise wait forever for a worker still held at
    // the gate.
    ReleaseHeldChecks();
    JoinFinished(true);
}

std::shared_ptr<DependencyCheck> SimulatedAnalyticsSdk::CheckAndFixDependenciesAsync() {
    auto check = std::make_shared<DependencyCheck>();
    std::lock_guard workersLock(workersMutex_);
    // The worker gets this copy, so changing policy later does not alter a check already started.
    Policy p = policy;
    ++checksStarted_;
    std::shared_ptr<Gate> gate;
    if (p.holdChecks) {
        if (!gate_) gate_ = std::make_shared<Gate>();
        gate = gate_;
    }
    Worker w;
    w.check = check;
    w.held = p.holdChecks;
    // The SDK object outlives its workers: every one is joined before reset or destruction.
    w.thread = std::thread([this, check, gate, p] {
        if (gate) {
            std::unique_lock lock(gate->mutex);
            // The predicate lets a worker that arrives after the gate was opened pass straight
            // through.
            gate->opened.wait(lock, [&] { return gate->open; });
        }
        // A fault takes precedence over the status, and no app is created for it.
        if (!p.checkFault.empty()) {
            check->Fail(p.checkFault);
            return;
        }
        // The app is created before Complete, so code that sees an Available answer finds
        // DefaultInstance non-null. The lock ends with this block because continuations run inside
        // Complete and may call SDK methods that take mutex_.
        if (p.dependencyStatus == DependencyStatus::Available) {
            std::lock_guard lock(mutex_);
            if (!app_) app_.emplace();
        }
        check->Complete(p.dependencyStatus);
    });
    workers_.push_back(std::move(w));
    return check;
}

const AnalyticsApp* SimulatedAnalyticsSdk::DefaultInstance() const {
    std::lock_guard lock(mutex_);
    return app_ ? &*app_ : nullptr;
}

void SimulatedAnalyticsSdk::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    std::lock_guard lock(mutex_);
    // Merges into the stored consent: types not in this call keep their earlier status, and the
    // file line lists only the types passed.
    for (const auto& [type, status] : consent)
        consent_[type] = status;
    if (!file_.isOpen()) return;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [type, status] : consent)
        values[std::string(ConsentTypeName(type))] = std::string(ConsentStatusName(status));
    Record({{"t", Now()}, {"consent", std::move(values)}});
}

void SimulatedAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collection_ = enabled;
    if (file_.isOpen()) Record({{"t", Now()}, {"collection", enabled}});
}

void SimulatedAnalyticsSdk::LogEvent(std::string_view name,
                                     const std::vector<AnalyticsParameter>& parameters) {
    std::lock_guard lock(mutex_);
    // Tested before the collection switch, so a configured fault throws even while collection is
    // off.
    if (!policy.logEventFault.empty()) throw std::runtime_error(policy.logEventFault);
    if (!collection_) return;
    AnalyticsEvent e{Now(), std::string(name), parameters};
    if (file_.isOpen()) Record(e.ToJson());
    // At the limit the older half is dropped in one go. With a limit of 10, the eleventh event
    // would remove five and leave six. Lines already written to the file are not affected.
    if (events_.size() >= kMaxEvents)
        events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(e));
}

void SimulatedAnalyticsSdk::ReleaseHeldChecks() {
    std::lock_guard workersLock(workersMutex_);
    if (!gate_) return;
    {
        std::lock_guard lock(gate_->mutex);
        // Set under the gate's mutex, so a worker between its test and its wait cannot miss the
        // notification.
        gate_->open = true;
    }
    gate_->opened.notify_all();
    gate_.reset();  // later held checks wait on a new gate
    // From here on SettleChecks joins these workers too.
    for (auto& w : workers_)
        w.held = false;
}

// Blocks until the workers that are not held have finished, including the continuations they run;
// held ones stay pending.
void SimulatedAnalyticsSdk::SettleChecks() {
    JoinFinished(false);
}

size_t SimulatedAnalyticsSdk::PendingChecks() const {
    std::lock_guard workersLock(workersMutex_);
    size_t n = 0;
    // A finished worker may still be in the list until it is joined, so completion is asked of the
    // check itself.
    for (const auto& w : workers_)
        n += w.check->IsCompleted() ? 0 : 1;
    return n;
}

int SimulatedAnalyticsSdk::checksStarted() const {
    std::lock_guard workersLock(workersMutex_);
    return checksStarted_;
}

// Moves the chosen workers out of the list, then joins them. Passing true is only for use after
// ReleaseHeldChecks, since a held worker would block the join.
void SimulatedAnalyticsSdk::JoinFinished(bool includeHeld) {
    std::vector<Worker> joining;
    {
        std::lock_guard workersLock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (includeHeld || !it->held) {
                joining.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Joined outside the lock: a worker's continuation may ask the SDK for another check.
    for (auto& w : joining) {
        if (w.thread.joinable()) w.thread.join();
    }
}

// Returns a copy, so the caller can go through it while other threads keep logging.
std::vector<AnalyticsEvent> SimulatedAnalyticsSdk::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<AnalyticsEvent> SimulatedAnalyticsSdk::EventsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<AnalyticsEvent> out;
    for (const auto& e : events_) {
        if (e.name == name) out.push_back(e);
    }
    return out;
}

size_t SimulatedAnalyticsSdk::CountOf(std::string_view name) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& e : events_)
        n += e.name == name ? 1 : 0;
    return n;
}

std::map<ConsentType, ConsentStatus> SimulatedAnalyticsSdk::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

bool SimulatedAnalyticsSdk::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

void SimulatedAnalyticsSdk::ClearEvents() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

void SimulatedAnalyticsSdk::SetRecordFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    if (folder.empty()) {
        file_.Close();
    } else {
        // Open closes a previous file first, and does nothing if this one is already open.
        file_.Open(folder / kFileName);
    }
}

std::filesystem::path SimulatedAnalyticsSdk::recordFile() const {
    std::lock_guard lock(mutex_);
    return file_.path();
}

void SimulatedAnalyticsSdk::SetClock(std::function<double()> clock) {
    // The clock is later called with mutex_ held, so it must not call back into SDK methods that
    // take that lock.
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

void SimulatedAnalyticsSdk::ResetSimulation() {
    // Workers are released and joined before any state is cleared, so a late one cannot create the
    // app again after the reset. The join also has to come before mutex_ is taken, as a worker may
    // need it to finish.
    ReleaseHeldChecks();
    JoinFinished(true);
    {
        std::lock_guard workersLock(workersMutex_);
        checksStarted_ = 0;
    }
    std::lock_guard lock(mutex_);
    policy = Policy{};
    events_.clear();
    consent_.clear();
    collection_ = true;
    // Ends the life of the object DefaultInstance pointed to; it returns null until another check
    // answers Available.
    app_.reset();
    file_.Close();
}

// Reads clock_ without locking, so callers hold mutex_. Without a clock every record is stamped
// 0.0.
double SimulatedAnalyticsSdk::Now() const {
    return clock_ ? clock_() : 0.0;
}

// The file does no locking of its own; callers hold mutex_, which keeps lines whole and in order.
void SimulatedAnalyticsSdk::Record(const nlohmann::ordered_json& line) {
    file_.Append(line);
}
