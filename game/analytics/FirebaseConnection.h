#pragma once
// Sends gameplay events to the analytics SDK: level starts, clears and failures of the track,
// the open world and the race, and one event per kind of rewarded ad that paid out. Every call
// is fire-and-forget; callers test `instance` and skip the call when it is missing.
//
// The first sender survives scene loads and becomes `instance`; a later copy stays in its scene
// but is not the instance (it still starts the SDK again, which logs the login event again).

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class DependencyCheck;

class FirebaseConnection : public Component {
public:
    static inline Ref<FirebaseConnection> instance;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The start-up step, scheduled by name one second after Start: asks the SDK to check its
    // dependencies; on Available enables collection and logs the login event.
    void InitializeFirebase();

    // Level events; n is sent as a decimal string.
    void LevelStarted(int32_t n);
    void LevelComplete(int32_t n);
    void LevelFail(int32_t n);
    void LevelCompleteOpenWorld(int32_t n);
    void LevelStartedRace(int32_t n);
    void LevelCompleteRace(int32_t n);
    void LevelFailRace(int32_t n);
    // The number is part of the event name; no parameters.
    void LevelQuit(int32_t n);
    void LevelBackToOpenWorld(int32_t n);

    // Rewarded-ad payouts: no parameters.
    void Check_RewardedAdsUpgradeCharacter();
    void Check_RewardedAdsUpgradeCharacterSpeed();
    void Check_RewardedAdsOnLizard();
    void Check_RewardedAdsOnBonusChoser();
    void Check_RewardedAdsOn_InsectScene_Booster();
    void Check_RewardedAdsOn_RaceScene_Power();
    void Check_RewardedAdsOn_CharacterUpgradeOnGate();
    void Check_RewardedAdsOn_ReviveChar();
    void Check_RewardedAdsOn_CharacterUpgradeOpenWorld();
    void Check_RewardedAdsOn_HeadGearsItem();
    void Check_RewardedAdsOn_HeadGearsItemOnStore();
    void Check_RewardedAdsOn_StoreCash();

    static void Describe(TypeBuilder<FirebaseConnection>& t);

private:
    void LevelEvent(const char* consoleLine, const char* eventName, const char* parameter,
                    int32_t n);
    void RewardEvent(const char* label, const char* eventName);
    static void OnDependenciesChecked(const DependencyCheck& check);
};
