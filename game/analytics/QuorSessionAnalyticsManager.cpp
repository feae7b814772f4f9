/*
 * Counts play time in one-second steps and reports the milestones listed in a table, which ties
 * each one to its second, enum value, editor switch and static event. Start launches the timer on
 * the first manager only; a step that hits a switched-on milestone sends it, records it in
 * `currentMinutes` and raises its event. Sending depends on QuorAnalysisManager: the timer ends
 * early if there is none, and a milestone is not sent while `sendAnalytics` is false.
 */
#include "game/analytics/QuorSessionAnalyticsManager.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Objects.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "platform/analytics/AnalyticsSdk.h"
#include "platform/analytics/AttributionSdk.h"

// The switch is a pointer to member because each manager has its own switches; the events are
// static, so a plain pointer is enough.
struct QuorSessionAnalyticsManager::Milestone {
    int seconds;
    int minutes;
    SessionThreshold threshold;
    bool QuorSessionAnalyticsManager::*enabled;
    Event<>* callback;
};

namespace {
using M = QuorSessionAnalyticsManager;
}  // namespace

const QuorSessionAnalyticsManager::Milestone* QuorSessionAnalyticsManager::MilestoneAt(
    int seconds) {
    // Seconds must be multiples of 60 and at most `kLastStep`: the timer stops there, and
    // OnDestroy looks up only whole minutes.
    static const Milestone kMilestones[] = {
        {60, 1, SessionThreshold::Session_1_Minutes, &M::for1minutes, &M::on1minuteMethod},
        {120, 2, SessionThreshold::Session_2_Minutes, &M::for2minutes, &M::on2minuteMethod},
        {180, 3, SessionThreshold::Session_3_Minutes, &M::for3minutes, &M::on3minuteMethod},
        {240, 4, SessionThreshold::Session_4_Minutes, &M::for4minutes, &M::on4minuteMethod},
        {300, 5, SessionThreshold::Session_5_Minutes, &M::for5minutes, &M::on5minuteMethod},
        {600, 10, SessionThreshold::Session_10_Minutes, &M::for10minutes, &M::on10minuteMethod},
        {900, 15, SessionThreshold::Session_15_Minutes, &M::for15minutes, &M::on15minuteMethod},
        {1200, 20, SessionThreshold::Session_20_Minutes, &M::for20minutes, &M::on20minuteMethod},
        {1500, 25, SessionThreshold::Session_25_Minutes, &M::for25minutes, &M::on25minuteMethod},
        {1800, 30, SessionThreshold::Session_30_Minutes, &M::for30minutes, &M::on30minuteMethod},
        {2100, 35, SessionThreshold::Session_35_Minutes, &M::for35minutes, &M::on35minuteMethod},
        {2400, 40, SessionThreshold::Session_40_Minutes, &M::for40minutes, &M::on40minuteMethod},
    };
    for (const Milestone& m : kMilestones) {
        if (m.seconds == seconds) return &m;
    }
    return nullptr;
}

const char* QuorSessionAnalyticsManager::Name(SessionThreshold threshold) {
    // The static copy keeps the returned pointers valid after the call. Names are found by
    // position, so their list must follow the order of the enum; a value outside it gives "".
    static const auto names = EnumNames<SessionThreshold>::Get();
    auto i = static_cast<size_t>(threshold);
    return i < names.size() ? names[i].c_str() : "";
}

void QuorSessionAnalyticsManager::Awake() {
    // Play time is counted once per run: a copy in a later scene would count it again.
    if (Instance && Instance != this) return;
    Instance = this;
    isInstance_ = true;
    DontDestroyOnLoad(gameObject());
}

void QuorSessionAnalyticsManager::Start() {
    if (isInstance_) StartCoroutine(SessionTimer());
}

void QuorSessionAnalyticsManager::OnDestroy() {
    if (Instance != this) return;
    Instance.Reset();
    // The events are static and outlive this object, so subscribers left in them would carry over
    // to the next manager.
    for (int s = 60; s <= kLastStep; s += 60) {
        if (const Milestone* m = MilestoneAt(s)) m->callback->Clear();
    }
}

bool QuorSessionAnalyticsManager::SwitchOn(const Milestone& m) const {
    return this->*m.enabled;
}

Routine QuorSessionAnalyticsManager::SessionTimer() {
    co_await WaitForSecondsRealtime{0.5f};
    currentMinutes = 0;
    // Tested once, after the half second that gives the other manager time to wake; without it no
    // time is counted.
    if (!QuorAnalysisManager::Instance) co_return;
    // One step per resumed wait: a long stay in the background resumes once, so it counts as
    // a single second, and play time is what the milestones measure.
    for (int i = 0; i <= kLastStep; ++i) {
        // The wait comes before the lookup, so step 60 is looked up after 61 waits.
        co_await WaitForSecondsRealtime{1.f};
        const Milestone* m = MilestoneAt(i);
        // A switched-off milestone is passed over entirely: `currentMinutes` keeps its earlier
        // value and the event is not raised.
        if (!m || !SwitchOn(*m)) continue;
        SendSessionEvent(m->threshold);
        currentMinutes = m->minutes;
        if (!m->callback->Empty()) m->callback->Invoke();
    }
}

void QuorSessionAnalyticsManager::SendSessionEvent(SessionThreshold threshold) {
    QuorAnalysisManager* manager = QuorAnalysisManager::Instance.get();
    if (!manager || !manager->sendAnalytics) return;
    const std::string name = Name(threshold);
    // Each SDK has its own handler, so a failure in the first does not keep the milestone from the
    // second.
    try {
        AttributionSdk::Get().SendEvent("SESSION", {{"SESSION", name}});
    } catch (const std::exception& e) {
        Debug::LogError("Attribution: {}", e.what());
    }
    try {
        AnalyticsSdk::Get().LogEvent(name);
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

void QuorSessionAnalyticsManager::Describe(TypeBuilder<QuorSessionAnalyticsManager>& t) {
    t.Field("for1minutes", &M::for1minutes)
        .Field("for2minutes", &M::for2minutes)
        .Field("for3minutes", &M::for3minutes)
        .Field("for4minutes", &M::for4minutes)
        .Field("for5minutes", &M::for5minutes)
        .Field("for10minutes", &M::for10minutes)
        .Field("for15minutes", &M::for15minutes)
        .Field("for20minutes", &M::for20minutes)
        .Field("for25minutes", &M::for25minutes)
        .Field("for30minutes", &M::for30minutes)
        .Field("for35minutes", &M::for35minutes)
        .Field("for40minutes", &M::for40minutes)
        .Field("currentMinutes", &M::currentMinutes);
}
