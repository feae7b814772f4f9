#pragma once
// Reports play-time milestones (1, 2, 3, 4, 5, 10, 15, 20, 25, 30, 35 and 40 minutes of real
// time in the app) to the analytics and attribution SDKs, each behind its own switch. Time in
// the background counts as at most one second: the count advances one step per resumed wait.
// The first manager survives scene loads and counts for the whole run; a later copy does nothing.

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

enum class SessionThreshold {
    Session_1_Minutes,
    Session_2_Minutes,
    Session_3_Minutes,
    Session_4_Minutes,
    Session_5_Minutes,
    Session_10_Minutes,
    Session_15_Minutes,
    Session_20_Minutes,
    Session_25_Minutes,
    Session_30_Minutes,
    Session_35_Minutes,
    Session_40_Minutes,
};
CHITIN_ENUM(SessionThreshold, "Session_1_Minutes", "Session_2_Minutes", "Session_3_Minutes",
            "Session_4_Minutes", "Session_5_Minutes", "Session_10_Minutes", "Session_15_Minutes",
            "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes", "Session_35_Minutes",
            "Session_40_Minutes");

class QuorSessionAnalyticsManager : public Component {
public:
    static inline Ref<QuorSessionAnalyticsManager> Instance;

    // Editor switches: report that milestone.
    bool for1minutes = true;
    bool for2minutes = true;
    bool for3minutes = true;
    bool for4minutes = true;
    bool for5minutes = true;
    bool for10minutes = true;
    bool for15minutes = true;
    bool for20minutes = true;
    bool for25minutes = true;
    bool for30minutes = true;
    bool for35minutes = true;
    bool for40minutes = true;

    // Raised at each reported milestone; nothing in the game subscribes.
    static inline Event<> on1minuteMethod;
    static inline Event<> on2minuteMethod;
    static inline Event<> on3minuteMethod;
    static inline Event<> on4minuteMethod;
    static inline Event<> on5minuteMethod;
    static inline Event<> on10minuteMethod;
    static inline Event<> on15minuteMethod;
    static inline Event<> on20minuteMethod;
    static inline Event<> on25minuteMethod;
    static inline Event<> on30minuteMethod;
    static inline Event<> on35minuteMethod;
    static inline Event<> on40minuteMethod;

    // The last milestone reached, in minutes.
    int32_t currentMinutes = 0;

    static const char* Name(SessionThreshold threshold);
    static constexpr int kLastStep = 2400;  // seconds

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Sends one milestone to both SDKs, if the ad analytics manager has started them.
    void SendSessionEvent(SessionThreshold threshold);

    static void Describe(TypeBuilder<QuorSessionAnalyticsManager>& t);

private:
    struct Milestone;
    static const Milestone* MilestoneAt(int seconds);
    bool SwitchOn(const Milestone& m) const;
    Routine SessionTimer();

    bool isInstance_ = false;
};
