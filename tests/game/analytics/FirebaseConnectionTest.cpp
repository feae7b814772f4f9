/*
 * Checks the component that turns level and reward calls into SDK events and starts the SDK one
 * second after it begins. The first half drives the senders from tables and compares event name,
 * parameters and console line. The second half steps frames through the start-up: a dependency
 * check is started, its answer comes back on the main thread, and only a good answer enables
 * collection and logs the login. The simulated SDK's policy decides whether that answer is good,
 * held back or replaced by an exception.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/analytics/FirebaseConnection.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace {
using Fc = FirebaseConnection;

class FirebaseConnectionTest : public AnalyticsTest {
protected:
    static Fc* MakeSender(const char* name = "Firebase") {
        return GameObject::Create(name)->AddComponent<Fc>();
    }
};

TEST_F(FirebaseConnectionTest, LevelEventsCarryTheLevelAsADecimalString) {
    // One row per sender; the member pointer lets a single loop call them all with their own
    // number.
    struct Case {
        void (Fc::*op)(int32_t);
        int32_t n;
        const char* event;
        const char* parameter;
        const char* line;
    };
    // Zero and a negative level are in the table because the number goes out as given: -5 becomes
    // the parameter text "-5" and the line "KWEL_Level Failed_Race-5".
    const Case cases[] = {
        {&Fc::LevelStarted, 3, "KWEL_LevelStart_V1", "KWEL_Current_Level", "KWEL_Level Started3"},
        {&Fc::LevelComplete, 12, "KWEL_LevelCleared_V1", "KWEL_Current_Level",
         "KWEL_Level Clear12"},
        {&Fc::LevelFail, 0, "KWEL_LevelFailed_V1", "KWEL_Current_Level", "KWEL_Level Failed0"},
        {&Fc::LevelCompleteOpenWorld, 7, "KWEL_LevelCleared_OpenWorld_V1",
         "KWEL_Current_Level_Open_World", "KWEL_Level Clear_Open_World7"},
        {&Fc::LevelStartedRace, 1, "KWEL_LevelStart_Race_V1", "KWEL_Current_Level_Race",
         "KWEL_Level Started_Race1"},
        {&Fc::LevelCompleteRace, 2, "KWEL_LevelCleared_Race_V1", "KWEL_Current_Level_Race",
         "KWEL_Level Clear_Race2"},
        {&Fc::LevelFailRace, -5, "KWEL_LevelFailed_Race_V1", "KWEL_Current_Level_Race",
         "KWEL_Level Failed_Race-5"},
    };
    Fc* fc = MakeSender();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Cleared for each row, so that the count of one below belongs to this call alone.
        Sdk().ClearEvents();
        Debug::ClearRecorded();
        (fc->*c.op)(c.n);
        auto events = Sdk().Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        ASSERT_EQ(events[0].parameters.size(), 1u);
        EXPECT_EQ(events[0].parameters[0].name, c.parameter);
        EXPECT_EQ(Text(events[0].parameters[0]), std::to_string(c.n));
        // Calling back() on an empty vector is undefined, so an empty log has to stop the test
        // here.
        ASSERT_FALSE(Debug::Recorded().empty());
        EXPECT_EQ(Debug::Recorded().back(), c.line);
    }
}

TEST_F(FirebaseConnectionTest, NumberedNamesAndRewardPayoutsHaveNoParameters) {
    struct Case {
        // std::function takes both forms used below: a member function without arguments, called
        // on the Fc it is given, and a lambda that supplies the level number.
        std::function<void(Fc&)> op;
        const char* event;
        const char* line;  // empty: no console line
    };
    // For the first two rows the number is part of the event name itself, so LevelQuit(12) sends
    // "KWEL_LevelQuit_12" and no parameter.
    const Case cases[] = {
        {[](Fc& f) { f.LevelQuit(12); }, "KWEL_LevelQuit_12", ""},
        {[](Fc& f) { f.LevelBackToOpenWorld(4); }, "KWEL_LevelBackToOpenWorld_4", ""},
        {&Fc::Check_RewardedAdsUpgradeCharacter, "Reward_Upgrade_Character",
         "Upgrade Character :Reward_Upgrade_Character"},
        {&Fc::Check_RewardedAdsUpgradeCharacterSpeed, "Reward_Upgrade_Speed",
         "Upgrade Character Speed :Reward_Upgrade_Speed"},
        {&Fc::Check_RewardedAdsOnLizard, "Reward_Lizard", "Lizard Reward :Reward_Lizard"},
        {&Fc::Check_RewardedAdsOnBonusChoser, "Reward_Bonus_Choser",
         "Bonus Choser :Reward_Bonus_Choser"},
        {&Fc::Check_RewardedAdsOn_InsectScene_Booster, "Reward_InsectScene_Booster",
         "BoosterInsect :Reward_InsectScene_Booster"},
        {&Fc::Check_RewardedAdsOn_RaceScene_Power, "Reward_Race_Power",
         "PowerRace :Reward_Race_Power"},
        {&Fc::Check_RewardedAdsOn_CharacterUpgradeOnGate, "Reward_Upgrade_Character_Track",
         "Upgrade Character On Gate :Reward_Upgrade_Character_Track"},
        {&Fc::Check_RewardedAdsOn_ReviveChar, "Reward_Revive", "Revive Character :Reward_Revive"},
        {&Fc::Check_RewardedAdsOn_CharacterUpgradeOpenWorld, "Reward_Upgrade_Character_Open_World",
         "Upgrade Character Open World :Reward_Upgrade_Character_Open_World"},
        {&Fc::Check_RewardedAdsOn_HeadGearsItem, "Reward_Headgears", "Headgears :Reward_Headgears"},
        {&Fc::Check_RewardedAdsOn_HeadGearsItemOnStore, "Reward_Store_Headgears",
         "Store Headgears :Reward_Store_Headgears"},
        {&Fc::Check_RewardedAdsOn_StoreCash, "Reward_Store_Cash", "Store Cash :Reward_Store_Cash"},
    };
    Fc* fc = MakeSender();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Sdk().ClearEvents();
        Debug::ClearRecorded();
        c.op(*fc);
        auto events = Sdk().Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        EXPECT_TRUE(events[0].parameters.empty());
        // The first character of an empty string is the terminator, so such a row goes to the else
        // branch and demands a silent console.
        if (*c.line) {
            ASSERT_EQ(Debug::Recorded().size(), 1u);
            EXPECT_EQ(Debug::Recorded()[0], c.line);
        } else {
            EXPECT_TRUE(Debug::Recorded().empty());
        }
    }
}

TEST_F(FirebaseConnectionTest, StartsTheSdkOneSecondAfterStartAndLogsTheLogin) {
    Fc* fc = MakeSender();
    EXPECT_EQ(Fc::instance.get(), fc);
    fc->LevelStarted(1);  // before the start-up: handed over all the same
    // Half a second is short of the delay, and the next run brings the total to 1.5 seconds, past
    // it.
    Run(0.5f);
    EXPECT_EQ(Sdk().checksStarted(), 0);
    Run(1.f);
    EXPECT_EQ(Sdk().checksStarted(), 1);
    Tick();  // the answer runs on the main thread at the next frame
    EXPECT_TRUE(Sdk().collectionEnabled());
    EXPECT_EQ(Sdk().CountOf(AnalyticsSdk::kEventLogin), 1u);
    // The event sent before the start-up is there exactly once: it was neither lost nor sent again
    // when the SDK came up.
    EXPECT_EQ(Sdk().CountOf("KWEL_LevelStart_V1"), 1u);
}

TEST_F(FirebaseConnectionTest, ALateAnswerLogsTheLoginOnlyWhenItArrives) {
    Sdk().policy.holdChecks = true;
    MakeSender();
    // Thirty seconds without an answer must not lead to a second check; the component just waits.
    Run(30.f);
    EXPECT_EQ(Sdk().checksStarted(), 1);
    EXPECT_EQ(Sdk().CountOf(AnalyticsSdk::kEventLogin), 0u);
    Sdk().ReleaseHeldChecks();
    Tick();
    EXPECT_EQ(Sdk().CountOf(AnalyticsSdk::kEventLogin), 1u);
}

TEST_F(FirebaseConnectionTest, MissingDependenciesAreReportedAndNoLoginIsSent) {
    Sdk().policy.dependencyStatus = DependencyStatus::UnavailableMissing;
    MakeSender();
    // Long enough for the one-second delay and for the answer in a following frame.
    Run(1.5f);
    EXPECT_TRUE(Logged("UnavailableMissing"));
    EXPECT_TRUE(Logged("not safe to use"));
    EXPECT_EQ(Sdk().CountOf(AnalyticsSdk::kEventLogin), 0u);
    EXPECT_EQ(Sdk().checksStarted(), 1);  // no retry
}

// The first copy keeps the instance, yet the second one is not destroyed and runs its own
// start-up, hence two logins.
TEST_F(FirebaseConnectionTest, ASecondCopyIsNotTheInstanceButStartsTheSdkAgain) {
    Fc* first = MakeSender("First");
    Run(1.5f);
    Fc* second = MakeSender("Second");
    Run(1.5f);
    EXPECT_EQ(Fc::instance.get(), first);
    EXPECT_NE(second, first);
    EXPECT_EQ(Sdk().CountOf(AnalyticsSdk::kEventLogin), 2u);

    // The destruction is complete after the next frame. The instance then becomes null although
    // the second copy is still alive: it does not take over.
    Destroy(first->gameObject());
    Tick();
    EXPECT_FALSE(Fc::instance);
}

// The senders catch what the SDK throws, so a broken binding cannot interrupt the game code that
// reports a level or a reward.
TEST_F(FirebaseConnectionTest, AnSdkExceptionIsLoggedAndGoesNoFurther) {
    Fc* fc = MakeSender();
    Sdk().policy.logEventFault = "binding broken";
    EXPECT_NO_THROW(fc->LevelComplete(2));
    EXPECT_NO_THROW(fc->Check_RewardedAdsOn_StoreCash());
    EXPECT_TRUE(Logged("binding broken"));
}
}  // namespace
