// The race scene's skeleton: its state bus, the three panels with their pacing around
// interstitials and analytics, the layout chosen from the races won, and the scene controls.

#include <gtest/gtest.h>

#include <climits>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplinePath.h"
#include "game/ads/AdController.h"
#include "game/race/GameManager.h"
#include "game/race/PathFollower1.h"
#include "game/race/RaceLevelsManager.h"
#include "game/race/RaceUIManager.h"
#include "platform/ads/DateTime.h"
#include "tests/game/race/RaceFixture.h"

namespace {

// Tests request states through the static bus and then advance game time with Tick, because the
// panels and interstitials follow an outcome after a delay. Checks just before and just after a
// moment pin that delay down.
class RaceFlowTest : public RaceFixture {
protected:
    // Plain pointers into the current scene. They stop being usable once Again or TearDown resets
    // the fixture, so a table test builds a new set for each case.
    struct Panels {
        RaceUIManager* ui = nullptr;
        GameObject* home = nullptr;
        GameObject* complete = nullptr;
        GameObject* fail = nullptr;
    };
    // The bus and the panels, created in the order a loaded scene wakes them.
    Panels Build(bool withAds = true) {
        if (withAds) {
            // The pacing is game time: the app is not paused behind the ad here.
            sim().policy().pauseAppDuringAds = false;
            AdController* ads = GameObject::Create("Ads")->AddComponent<AdController>();
            Tick(0.5f);
            // Written after the controller has run for half a second, so that its own start-up
            // comes first. With this value in place the win and loss tests expect an interstitial
            // at the first outcome.
            ads->currentTime_Interstitial = DateTime::MinValue();
        }
        Analytics();
        Bus();
        Panels p;
        GameObject* canvas = GameObject::Create("RaceCanvas");
        // The panels are assigned while the canvas is inactive, so RaceUIManager wakes with all
        // three in place. They start inactive themselves, which means that an active panel was
        // switched on by the code under test.
        canvas->SetActive(false);
        p.ui = canvas->AddComponent<RaceUIManager>();
        p.home = Under(canvas, "Home", false);
        p.complete = Under(canvas, "Complete", false);
        p.fail = Under(canvas, "Fail", false);
        p.ui->homeRacePanel = p.home;
        p.ui->raceCompletePanel = p.complete;
        p.ui->raceFailPanel = p.fail;
        canvas->SetActive(true);
        Tick(1.f / 60.f);  // Start: HomeRace
        return p;
    }
    // A running total, so the tests keep the value from before the outcome and compare against it.
    static int Interstitials() { return Requests("mediation.interstitial.show"); }
};

TEST_F(RaceFlowTest, TheBusStoresEveryStateAndRaisesOnlyItsEvent) {
    RaceGameController* bus = Bus();
    // The index is the numeric value of the state, in the order gameplay, complete, home, fail,
    // revive. The loop below casts the same index to GameStateRace, so reordering either one
    // breaks the match.
    int fired[5] = {};
    RaceGameController::onGameplayRace += [&] { ++fired[0]; };
    RaceGameController::onCompleteRaceLevel += [&] { ++fired[1]; };
    RaceGameController::onHomeRace += [&] { ++fired[2]; };
    RaceGameController::onLevelFailRace += [&] { ++fired[3]; };
    RaceGameController::onReviveRace += [&] { ++fired[4]; };
    Tick(1.f / 60.f);
    EXPECT_EQ(fired[2], 1) << "the first frame raises HomeRace";

    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        // HomeRace has already fired once on the first frame, so the check uses the change in each
        // counter and not its total.
        int before[5];
        std::copy(std::begin(fired), std::end(fired), before);
        RaceGameController::changeGameStateRace(static_cast<GameStateRace>(s));
        EXPECT_EQ(RaceGameController::gameStateRace, static_cast<GameStateRace>(s));
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(fired[e] - before[e], e == s ? 1 : 0) << e;
    }
    RaceGameController::changeGameStateRace(static_cast<GameStateRace>(9));
    EXPECT_EQ(static_cast<int>(RaceGameController::gameStateRace), 9) << "stored, nothing raised";

    // The events are static and their handlers capture local variables, so the bus has to empty
    // them when it goes. The stored state is left as it was.
    DestroyImmediate(bus->gameObject());
    EXPECT_TRUE(RaceGameController::changeGameStateRace.Empty());
    EXPECT_TRUE(RaceGameController::onHomeRace.Empty());
    EXPECT_TRUE(RaceGameController::onCompleteRaceLevel.Empty());
    EXPECT_EQ(static_cast<int>(RaceGameController::gameStateRace), 9) << "kept past the scene";
}

TEST_F(RaceFlowTest, LeavingTheSceneEndsThePowerUpsSpeedUp) {
    RaceGameController* bus = Bus();
    // The time scale is global. Without the reset a scene loaded after the race would run 1.45
    // times too fast.
    Time::timeScale = 1.45f;
    DestroyImmediate(bus->gameObject());
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
}

TEST_F(RaceFlowTest, TheStartShowsHomeAndTheRaceHidesEveryPanelAndReportsTheRaceNumber) {
    // The stored number counts races won, so the race being run is one higher: 4 won is reported
    // as race 5.
    PlayerPrefs::SetInt(RaceLevelsManager::_CurrentRaceLevel, 4);
    Panels p = Build();
    EXPECT_TRUE(p.home->activeSelf());
    EXPECT_FALSE(p.complete->activeSelf());
    EXPECT_FALSE(p.fail->activeSelf());
    RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
    EXPECT_FALSE(p.home->activeSelf());
    auto started = Sent("KWEL_LevelStart_Race_V1");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(Param(started[0], "KWEL_Current_Level_Race"), "5");
}

TEST_F(RaceFlowTest, AWinCountsOnceBeforeTheInterstitialAndShowsTheCompletePanelAt1Point5Seconds) {
    Panels p = Build();
    RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
    // Taken after the race has started, so that only requests caused by the outcome count below.
    const int adsBefore = Interstitials();
    RaceGameController::changeGameStateRace(GameStateRace::CompleteRace);
    EXPECT_EQ(RaceLevelsManager::CurrentRaceLevel(), 1) << "counted at once";
    auto cleared = Sent("KWEL_LevelCleared_Race_V1");
    ASSERT_EQ(cleared.size(), 1u);
    // The counter has already gone from 0 to 1, and the report gives 1 as well. Adding one to the
    // new counter, as the start report does, would name the next race.
    EXPECT_EQ(Param(cleared[0], "KWEL_Current_Level_Race"), "1") << "the race just won";
    // The ticks add up to 0.95, 1.05, 1.45 and 1.55 seconds after the win, which brackets the
    // interstitial at 1 second and the panel at 1.5.
    Tick(0.95f);
    EXPECT_EQ(Interstitials(), adsBefore);
    Tick(0.1f);
    EXPECT_EQ(Interstitials(), adsBefore + 1) << "the interstitial at 1 s";
    Tick(0.4f);  // 1.45 s; the ad covers the screen meanwhile, the panels go on underneath
    EXPECT_FALSE(p.complete->activeSelf());
    Tick(0.1f);
    EXPECT_TRUE(p.complete->activeSelf());
    EXPECT_FALSE(p.fail->activeSelf());
    EXPECT_EQ(RaceLevelsManager::CurrentRaceLevel(), 1);
}

TEST_F(RaceFlowTest, ALossReportsAtOnceAndShowsTheFailPanelAt2SecondsWithoutCounting) {
    PlayerPrefs::SetInt(RaceLevelsManager::_CurrentRaceLevel, 2);
    Panels p = Build();
    RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
    const int adsBefore = Interstitials();
    RaceGameController::changeGameStateRace(GameStateRace::FailRace);
    auto failed = Sent("KWEL_LevelFailed_Race_V1");
    ASSERT_EQ(failed.size(), 1u);
    // Two races won makes this the third. A loss leaves the counter alone, so the same number
    // comes up when the race is run again.
    EXPECT_EQ(Param(failed[0], "KWEL_Current_Level_Race"), "3");
    // The checks fall at 1.65, 1.75, 1.95 and 2.05 seconds after the loss, on either side of the
    // interstitial at 1.7 and the panel at 2.
    Tick(1.65f);
    EXPECT_EQ(Interstitials(), adsBefore);
    Tick(0.1f);
    EXPECT_EQ(Interstitials(), adsBefore + 1) << "the interstitial at 1.7 s";
    Tick(0.2f);
    EXPECT_FALSE(p.fail->activeSelf());
    Tick(0.1f);
    EXPECT_TRUE(p.fail->activeSelf());
    EXPECT_FALSE(p.complete->activeSelf());
    EXPECT_EQ(RaceLevelsManager::CurrentRaceLevel(), 2) << "a lost race is raced again";
}

TEST_F(RaceFlowTest, ARaceEndsOnceWhicheverOutcomeComesFirst) {
    struct Case {
        const char* name;
        GameStateRace first, second;
        bool won;
    };
    const Case cases[] = {
        {"the computer runners finish after the knock-out", GameStateRace::FailRace,
         GameStateRace::CompleteRace, false},
        {"a hurdle after the win", GameStateRace::CompleteRace, GameStateRace::FailRace, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Clears the store, the recorded events and the race statics, so the counter and the event
        // totals below belong to this case alone.
        Again();
        Panels p = Build();
        RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
        RaceGameController::changeGameStateRace(k.first);
        // Half a second is shorter than both panel delays, so the second outcome arrives while the
        // panel of the first is still pending.
        Tick(0.5f);
        RaceGameController::changeGameStateRace(k.second);
        // Long enough for either panel to appear, so a second outcome that was wrongly accepted
        // would show by now.
        Tick(3.f);
        EXPECT_EQ(p.complete->activeSelf(), k.won);
        EXPECT_EQ(p.fail->activeSelf(), !k.won);
        EXPECT_EQ(RaceLevelsManager::CurrentRaceLevel(), k.won ? 1 : 0);
        // The sum covers both kinds of report: the ignored outcome must not send one of its own.
        EXPECT_EQ(
            Sent("KWEL_LevelCleared_Race_V1").size() + Sent("KWEL_LevelFailed_Race_V1").size(), 1u);
    }
}

TEST_F(RaceFlowTest, MissingPanelsAdsAndAnalyticsAreSkipped) {
    Bus();
    GameObject* canvas = GameObject::Create("RaceCanvas");
    // The canvas is active here, so the component wakes at once with no panel assigned. Only the
    // fail panel is filled in afterwards; home and complete stay null.
    auto* ui = canvas->AddComponent<RaceUIManager>();
    GameObject* fail = Under(canvas, "Fail", false);
    ui->raceFailPanel = fail;
    Tick(1.f / 60.f);
    // Asks for all three panels at once: the null ones are passed over and the fail panel still
    // comes on.
    ui->ActivePanel(true, true, true);
    EXPECT_TRUE(fail->activeSelf());
    RaceGameController::changeGameStateRace(GameStateRace::FailRace);
    // Runs past the interstitial at 1.7 seconds and the panel at 2 seconds, so both delayed steps
    // meet the missing objects.
    Tick(2.1f);
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_EQ(Interstitials(), 0);
}

TEST_F(RaceFlowTest, ReviveRaceIsStoredAndShowsNothing) {
    Panels p = Build();
    RaceGameController::changeGameStateRace(GameStateRace::ReviveRace);
    // Longer than the delays of both outcome panels, so home still being active shows that nothing
    // was scheduled.
    Tick(3.f);
    EXPECT_EQ(RaceGameController::gameStateRace, GameStateRace::ReviveRace);
    EXPECT_TRUE(p.home->activeSelf());
    EXPECT_FALSE(p.complete->activeSelf());
    EXPECT_FALSE(p.fail->activeSelf());
}

TEST_F(RaceFlowTest, TheLayoutComesFromTheRacesWonAndRepeatsPastTheEndOfTheTable) {
    struct Case {
        int counter, layouts, index;
    };
    // The index is the counter modulo the number of layouts: 7 of 3 gives 1, and INT_MAX of 3
    // gives 1 without overflow. A negative counter gives 0, where the plain remainder of -4 by 3
    // would be -1, and an empty table gives -1 to say there is no layout.
    const Case cases[] = {{0, 3, 0}, {1, 3, 1},  {2, 3, 2},       {3, 3, 0}, {7, 3, 1},
                          {5, 1, 0}, {-4, 3, 0}, {INT_MAX, 3, 1}, {2, 0, -1}};
    for (const Case& k : cases) {
        EXPECT_EQ(RaceLevelsManager::LayoutFor(k.counter, k.layouts), k.index)
            << k.counter << " of " << k.layouts;
    }
}

TEST_F(RaceFlowTest, OnlyTheChosenLayoutWakesAndItsRunnersWaitForTheStart) {
    // With three layouts, 0, 7 and 11 choose indices 0, 1 and 2, so each layout is the chosen one
    // once.
    for (int stored : {0, 7, 11}) {
        SCOPED_TRACE(stored);
        Again();
        // For 0 the key stays unset, which also covers a player who has never won a race.
        if (stored) PlayerPrefs::SetInt(RaceLevelsManager::_CurrentRaceLevel, stored);
        Analytics();
        Bus();
        GameObject* manager = GameObject::Create("Levels");
        // Kept inactive until the list of layouts is full, because the layout is chosen when the
        // manager wakes.
        manager->SetActive(false);
        auto* levels = manager->AddComponent<RaceLevelsManager>();
        std::vector<PathFollower1*> movers;
        for (int i = 0; i < 3; ++i) {
            GameObject* layout = GameObject::Create("Layout" + std::to_string(i));
            // Layouts start inactive, so the one found active later was woken by the manager.
            layout->SetActive(false);
            GameObject* runner = Under(layout, "Runner");
            auto* path = Under(layout, "Path")->AddComponent<SplinePath>();
            path->SetPoints({Vector3(0, 0, 0), Vector3(0, 0, 100)});
            auto* mover = runner->AddComponent<PathFollower1>();
            mover->path = path;
            mover->currentSpeed = 10.f;
            movers.push_back(mover);
            levels->levels.emplace_back(layout);
        }
        auto* ui = GameObject::Create("RaceCanvas")->AddComponent<RaceUIManager>();
        (void)ui;
        manager->SetActive(true);
        const int chosen = stored % 3;
        EXPECT_EQ(levels->raceLevelNo, chosen);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(levels->levels[i]->activeSelf(), i == chosen) << i;
        // At speed 10 a runner that was not held would be 10 units along the path after this
        // second.
        Tick(1.f);
        EXPECT_FLOAT_EQ(movers[chosen]->distanceTravelled, 0.f) << "held until the start";
        RaceGameController::changeGameStateRace(GameStateRace::GameplayRace);
        Tick(1.f);
        // One second at speed 10 gives 10 units. The tolerance of 0.5 is 0.05 seconds of running,
        // or three frames at 60 per second.
        EXPECT_NEAR(movers[chosen]->distanceTravelled, 10.f, 0.5f);
        auto started = Sent("KWEL_LevelStart_Race_V1");
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(Param(started[0], "KWEL_Current_Level_Race"), std::to_string(stored + 1));
    }
}

TEST_F(RaceFlowTest, ASceneWithoutLayoutsSaysSoAndDoesNotCrash) {
    GameObject* manager = GameObject::Create("Levels");
    manager->SetActive(false);
    auto* levels = manager->AddComponent<RaceLevelsManager>();
    manager->SetActive(true);
    EXPECT_EQ(levels->ActiveLayout(), nullptr);
    // With no active layout there are no runners to reach, and the call has to return without
    // touching anything.
    levels->SetRunnersMoving(true);
    EXPECT_TRUE(Logged("no race layouts"));
}

TEST_F(RaceFlowTest, TapToStartStartsTheRaceOnlyFromTheStartScreen) {
    Bus();
    auto* manager = GameObject::Create("RaceManager")->AddComponent<GameManager>();
    // The first frame puts the bus into HomeRace, the state in which a tap is accepted.
    Tick(1.f / 60.f);
    manager->TapToStart();
    // By now the state is GameplayRace, so the second tap requests nothing. Count looks at the
    // recorded requests, which would show a repeat that the stored state hides.
    manager->TapToStart();
    EXPECT_EQ(Count(GameStateRace::GameplayRace, states), 1);
    RaceGameController::changeGameStateRace(GameStateRace::FailRace);
    manager->TapToStart();
    EXPECT_EQ(Count(GameStateRace::GameplayRace, states), 1)
        << "a knocked-out racer does not start running again";
}

}  // namespace
