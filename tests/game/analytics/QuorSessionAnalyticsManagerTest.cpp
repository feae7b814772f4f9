/*
 * Checks the timer that reports how long a run has lasted, as milestone events sent to both the
 * analytics and the attribution SDK. The timer needs a QuorAnalysisManager: without one it gives
 * up, and with one that never started it counts on but reports nothing. The tests step simulated
 * frames and read the milestones back from the recorded events, together with their times.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/analytics/QuorAnalysisManager.h"
#include "game/analytics/QuorSessionAnalyticsManager.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {
using Session = QuorSessionAnalyticsManager;

class QuorSessionAnalyticsManagerTest : public AnalyticsTest {
protected:
    // The manager is created before the session, which looks for it once its timer runs.
    static Session* MakeSession(bool withManager = true) {
        if (withManager) GameObject::Create("Analytics")->AddComponent<QuorAnalysisManager>();
        return GameObject::Create("Session")->AddComponent<Session>();
    }
    // Milestone events in order, with the minute of play at which each arrived.
    static std::vector<std::pair<std::string, double>> Milestones() {
        std::vector<std::pair<std::string, double>> out;
        for (const auto& e : Sdk().Events()) {
            // rfind with position 0 matches only at the start, so this is a prefix test; other
            // events, such as those of the SDK start-up, are left out.
            if (e.name.rfind("Session_", 0) == 0) out.emplace_back(e.name, e.time / 60.0);
        }
        return out;
    }
};

TEST_F(QuorSessionAnalyticsManagerTest, MilestonesArriveOnTimeAndASwitchedOffOneIsSkipped) {
    Session* s = MakeSession();
    s->for10minutes = false;
    int tenth = 0, fifteenth = 0;
    Session::on10minuteMethod += [&] { ++tenth; };
    Session::on15minuteMethod += [&] { ++fifteenth; };
    // 41 minutes of quarter-second frames pass the last expected milestone at 40 and leave a
    // minute in which a surplus one would show.
    Run(41 * 60.f, 0.25f);

    const std::pair<const char*, int> expected[] = {
        {"Session_1_Minutes", 1},   {"Session_2_Minutes", 2},   {"Session_3_Minutes", 3},
        {"Session_4_Minutes", 4},   {"Session_5_Minutes", 5},   {"Session_15_Minutes", 15},
        {"Session_20_Minutes", 20}, {"Session_25_Minutes", 25}, {"Session_30_Minutes", 30},
        {"Session_35_Minutes", 35}, {"Session_40_Minutes", 40},
    };
    auto got = Milestones();
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first);
        // The tolerance is two seconds written in minutes, which leaves room for the start-up and
        // the frame length.
        EXPECT_NEAR(got[i].second, expected[i].second, 2.0 / 60);
    }
    auto sessions = Attribution().EventsNamed("SESSION");
    ASSERT_EQ(sessions.size(), got.size());
    // Index 5 is the 15-minute entry because the switched-off 10-minute one leaves no gap in the
    // list.
    EXPECT_EQ(sessions[5].values, (AttributionRecord::Pairs{{"SESSION", "Session_15_Minutes"}}));
    EXPECT_EQ(tenth, 0);
    EXPECT_EQ(fifteenth, 1);
    // The field holds the last milestone passed, not the minutes played, which are 41 by now.
    EXPECT_EQ(s->currentMinutes, 40);
}

TEST_F(QuorSessionAnalyticsManagerTest, NothingIsSentWithoutAStartedManager) {
    Session* alone = MakeSession(false);
    Run(70.f, 0.5f);
    EXPECT_TRUE(Milestones().empty());
    EXPECT_EQ(alone->currentMinutes, 0);  // the timer gave up
    // The reset removes the system and clears the simulated SDKs, so the system is added again and
    // the policy below is set only afterwards.
    Engine::Reset();
    Engine::Get().AddSystem(&AnalyticsSystem::Instance());

    // A manager that never started: the count goes on, reports are dropped.
    Sdk().policy.dependencyStatus = DependencyStatus::UnavailableMissing;
    Session* s = MakeSession();
    Run(70.f, 0.5f);
    EXPECT_TRUE(Milestones().empty());
    EXPECT_TRUE(Attribution().Records().empty());
    EXPECT_EQ(s->currentMinutes, 1);
}

// Play time belongs to the run: a scene that brings its own copy must not count it twice.
TEST_F(QuorSessionAnalyticsManagerTest, TheFirstManagerLastsTheRunAndALaterCopyCountsNothing) {
    Session* first = MakeSession();
    EXPECT_EQ(first->gameObject()->scene(), &Engine::Get().dontDestroyScene());
    Run(30.f, 0.5f);
    Session* later = GameObject::Create("LaterSession")->AddComponent<Session>();
    EXPECT_EQ(Session::Instance.get(), first);
    // The first session is now at 62 seconds and the later copy has lived for 32, so only the
    // first can have passed a minute.
    Run(32.f, 0.5f);
    auto got = Milestones();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "Session_1_Minutes");
    EXPECT_EQ(first->currentMinutes, 1);
    EXPECT_EQ(later->currentMinutes, 0);
    // At 122 seconds the first has sent its second milestone. The later copy has lived for 92
    // seconds; had it counted, its own one-minute event would make three.
    Run(60.f, 0.5f);
    EXPECT_EQ(Milestones().size(), 2u) << "one Session_2_Minutes, from the first manager";
}

TEST_F(QuorSessionAnalyticsManagerTest, TimeInTheBackgroundCountsAsOneStep) {
    MakeSession();
    Run(30.f, 0.5f);
    Application::SetApplicationPause(true);
    Tick(20 * 60.f);  // twenty minutes away come back as a single long frame
    Application::SetApplicationPause(false);
    // 30 and 29 seconds of play stay just under a minute, so the long frame may add next to
    // nothing. Counted in full, its 1200 seconds would have passed several milestones.
    Run(29.f, 0.5f);
    EXPECT_TRUE(Milestones().empty());
    Run(3.f, 0.5f);
    auto got = Milestones();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, "Session_1_Minutes");
}
}  // namespace
