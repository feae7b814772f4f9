/*
 * Brings the analytics SDK up shortly after Start and turns calls from the game into SDK events.
 * InitializeFirebase asks for a dependency check, and OnDependenciesChecked switches collection on
 * only when the answer is Available. Level and reward calls mostly pass through LevelEvent and
 * RewardEvent, which print a console line and then send the event. These calls do not consult the
 * outcome of the check. Standard exceptions thrown while an event is sent are caught and logged,
 * so they do not reach the gameplay code.
 */
#include "game/analytics/FirebaseConnection.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/scene/Objects.h"
#include "platform/analytics/AnalyticsSdk.h"

void FirebaseConnection::Awake() {
    if (instance) return;  // a later copy stays where it is, but is not the instance
    instance = this;
    // Only the first instance gets this far, so a later copy still goes away with its scene.
    DontDestroyOnLoad(gameObject());
}

void FirebaseConnection::Start() {
    // Started by name, so this string and the entry in Describe have to change together with the
    // method.
    Invoke("InitializeFirebase", 1.f);
}

void FirebaseConnection::OnDestroy() {
    // A later copy being destroyed must not clear the reference to the first. Once the first is
    // gone, the next object to awake can become the instance.
    if (instance == this) instance.Reset();
}

void FirebaseConnection::InitializeFirebase() {
    // The answer comes on the SDK's worker thread; the game's reaction runs on the main thread,
    // where the log and the engine may be touched.
    AnalyticsSdk::Get().CheckAndFixDependenciesAsync()->ContinueWithOnMainThread(
        &FirebaseConnection::OnDependenciesChecked);
}

void FirebaseConnection::OnDependenciesChecked(const DependencyCheck& check) {
    // Tested before Result is read, so a status is taken only from a check that did not fail.
    if (check.IsFaulted()) {
        Debug::LogError("Analytics dependency check failed: {}", check.Error());
        return;
    }
    DependencyStatus status = check.Result();
    // Any status but Available ends here, with collection not enabled and no login event sent.
    if (status != DependencyStatus::Available) {
        Debug::LogError("Could not resolve all analytics dependencies: {}",
                        DependencyStatusName(status));
        Debug::LogWarning("The analytics SDK is not safe to use here.");
        return;
    }
    AnalyticsSdk& sdk = AnalyticsSdk::Get();
    (void)sdk.DefaultInstance();
    try {
        // Enabled before the first event is logged; if this throws, the login event is skipped as
        // well.
        sdk.SetAnalyticsCollectionEnabled(true);
        sdk.LogEvent(AnalyticsSdk::kEventLogin);
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

// Shared path of the numbered level events. LevelStarted(3) prints "KWEL_Level Started3" and sends
// KWEL_LevelStart_V1 with KWEL_Current_Level set to "3".
void FirebaseConnection::LevelEvent(const char* consoleLine, const char* eventName,
                                    const char* parameter, int32_t n) {
    // The number is sent as text, so the parameter arrives as a string and not as an integer.
    std::string value = std::to_string(n);
    Debug::Log(std::string(consoleLine) + value);
    // The console line is already out by now, so it appears even when sending throws.
    try {
        AnalyticsSdk::Get().LogEvent(eventName, {AnalyticsParameter(parameter, value)});
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

// Shared path of the reward events, which carry no parameters. The label goes to the console only:
// the lizard reward prints "Lizard Reward :Reward_Lizard" and sends Reward_Lizard.
void FirebaseConnection::RewardEvent(const char* label, const char* eventName) {
    Debug::Log(std::string(label) + eventName);
    try {
        AnalyticsSdk::Get().LogEvent(eventName);
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

void FirebaseConnection::LevelStarted(int32_t n) {
    LevelEvent("KWEL_Level Started", "KWEL_LevelStart_V1", "KWEL_Current_Level", n);
}
void FirebaseConnection::LevelComplete(int32_t n) {
    LevelEvent("KWEL_Level Clear", "KWEL_LevelCleared_V1", "KWEL_Current_Level", n);
}
void FirebaseConnection::LevelFail(int32_t n) {
    LevelEvent("KWEL_Level Failed", "KWEL_LevelFailed_V1", "KWEL_Current_Level", n);
}
// Open-world levels use their own event and parameter names, so their numbers do not mix with
// those of ordinary levels.
void FirebaseConnection::LevelCompleteOpenWorld(int32_t n) {
    LevelEvent("KWEL_Level Clear_Open_World", "KWEL_LevelCleared_OpenWorld_V1",
               "KWEL_Current_Level_Open_World", n);
}
// The three race events share a race parameter, again apart from the ordinary level numbers.
void FirebaseConnection::LevelStartedRace(int32_t n) {
    LevelEvent("KWEL_Level Started_Race", "KWEL_LevelStart_Race_V1", "KWEL_Current_Level_Race", n);
}
void FirebaseConnection::LevelCompleteRace(int32_t n) {
    LevelEvent("KWEL_Level Clear_Race", "KWEL_LevelCleared_Race_V1", "KWEL_Current_Level_Race", n);
}
void FirebaseConnection::LevelFailRace(int32_t n) {
    LevelEvent("KWEL_Level Failed_Race", "KWEL_LevelFailed_Race_V1", "KWEL_Current_Level_Race", n);
}

// Puts the level into the event name instead of a parameter: LevelQuit(7) sends KWEL_LevelQuit_7.
// Every level thus has an event of its own, and no console line is printed.
void FirebaseConnection::LevelQuit(int32_t n) {
    try {
        AnalyticsSdk::Get().LogEvent("KWEL_LevelQuit_" + std::to_string(n));
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

// Follows the same scheme as LevelQuit, so level 2 sends KWEL_LevelBackToOpenWorld_2.
void FirebaseConnection::LevelBackToOpenWorld(int32_t n) {
    try {
        AnalyticsSdk::Get().LogEvent("KWEL_LevelBackToOpenWorld_" + std::to_string(n));
    } catch (const std::exception& e) {
        Debug::LogError("Analytics: {}", e.what());
    }
}

// The reward methods differ only in their two strings. The second is the name the SDK receives, so
// changing it starts a new event and splits the counts from the earlier ones.
void FirebaseConnection::Check_RewardedAdsUpgradeCharacter() {
    RewardEvent("Upgrade Character :", "Reward_Upgrade_Character");
}
void FirebaseConnection::Check_RewardedAdsUpgradeCharacterSpeed() {
    RewardEvent("Upgrade Character Speed :", "Reward_Upgrade_Speed");
}
void FirebaseConnection::Check_RewardedAdsOnLizard() {
    RewardEvent("Lizard Reward :", "Reward_Lizard");
}
void FirebaseConnection::Check_RewardedAdsOnBonusChoser() {
    RewardEvent("Bonus Choser :", "Reward_Bonus_Choser");
}
void FirebaseConnection::Check_RewardedAdsOn_InsectScene_Booster() {
    RewardEvent("BoosterInsect :", "Reward_InsectScene_Booster");
}
void FirebaseConnection::Check_RewardedAdsOn_RaceScene_Power() {
    RewardEvent("PowerRace :", "Reward_Race_Power");
}
// The label speaks of a gate but the event ends in Track; look for the latter in the analytics
// data.
void FirebaseConnection::Check_RewardedAdsOn_CharacterUpgradeOnGate() {
    RewardEvent("Upgrade Character On Gate :", "Reward_Upgrade_Character_Track");
}
void FirebaseConnection::Check_RewardedAdsOn_ReviveChar() {
    RewardEvent("Revive Character :", "Reward_Revive");
}
void FirebaseConnection::Check_RewardedAdsOn_CharacterUpgradeOpenWorld() {
    RewardEvent("Upgrade Character Open World :", "Reward_Upgrade_Character_Open_World");
}
void FirebaseConnection::Check_RewardedAdsOn_HeadGearsItem() {
    RewardEvent("Headgears :", "Reward_Headgears");
}
void FirebaseConnection::Check_RewardedAdsOn_HeadGearsItemOnStore() {
    RewardEvent("Store Headgears :", "Reward_Store_Headgears");
}
void FirebaseConnection::Check_RewardedAdsOn_StoreCash() {
    RewardEvent("Store Cash :", "Reward_Store_Cash");
}

// Registers InitializeFirebase for the delayed call in Start, and the reward methods, which take
// no arguments. The level methods take a number and are not registered, so they are reached from
// code only.
void FirebaseConnection::Describe(TypeBuilder<FirebaseConnection>& t) {
    t.Method("InitializeFirebase", &FirebaseConnection::InitializeFirebase)
        .Method("Check_RewardedAdsUpgradeCharacter",
                &FirebaseConnection::Check_RewardedAdsUpgradeCharacter)
        .Method("Check_RewardedAdsUpgradeCharacterSpeed",
                &FirebaseConnection::Check_RewardedAdsUpgradeCharacterSpeed)
        .Method("Check_RewardedAdsOnLizard", &FirebaseConnection::Check_RewardedAdsOnLizard)
        .Method("Check_RewardedAdsOnBonusChoser",
                &FirebaseConnection::Check_RewardedAdsOnBonusChoser)
        .Method("Check_RewardedAdsOn_InsectScene_Booster",
                &FirebaseConnection::Check_RewardedAdsOn_InsectScene_Booster)
        .Method("Check_RewardedAdsOn_RaceScene_Power",
                &FirebaseConnection::Check_RewardedAdsOn_RaceScene_Power)
        .Method("Check_RewardedAdsOn_CharacterUpgradeOnGate",
                &FirebaseConnection::Check_RewardedAdsOn_CharacterUpgradeOnGate)
        .Method("Check_RewardedAdsOn_ReviveChar",
                &FirebaseConnection::Check_RewardedAdsOn_ReviveChar)
        .Method("Check_RewardedAdsOn_CharacterUpgradeOpenWorld",
                &FirebaseConnection::Check_RewardedAdsOn_CharacterUpgradeOpenWorld)
        .Method("Check_RewardedAdsOn_HeadGearsItem",
                &FirebaseConnection::Check_RewardedAdsOn_HeadGearsItem)
        .Method("Check_RewardedAdsOn_HeadGearsItemOnStore",
                &FirebaseConnection::Check_RewardedAdsOn_HeadGearsItemOnStore)
        .Method("Check_RewardedAdsOn_StoreCash",
                &FirebaseConnection::Check_RewardedAdsOn_StoreCash);
}
