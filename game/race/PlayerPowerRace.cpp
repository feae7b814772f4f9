/*
 * Offers a rewarded ad when the player's runner touches the power-up and applies the reward later,
 * in PayOut. runner_ carries that runner's mover across the ad, and WhileAlive ties the callback
 * to this component.
 */
#include "game/race/PlayerPowerRace.h"

#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/time/Time.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/race/PathFollower1.h"
#include "game/race/RaceGameController.h"
#include "game/race/RacePlayer.h"

void RacePlayerHurdle::Describe(TypeBuilder<RacePlayerHurdle>& t) {
    t.Field("raceHurdle", &RacePlayerHurdle::raceHurdle);
}

void PlayerPowerRace::OnTriggerEnter(Collider& other) {
    if (!RacePlayer::IsPlayerRunner(other)) return;
    AdController* ads = AdController::instance;
    if (!ads) return;
    // Saved before the ad is requested, since PayOut gets no collider and has to read the mover
    // from runner_.
    runner_ = other.GetComponentInParent<PathFollower1>();
    ads->ShowRewarded(WhileAlive(this, &PlayerPowerRace::PayOut));
}

void PlayerPowerRace::PayOut() {
    // A reward that arrives after the race ended (the ad ran past the finish or the knock-out)
    // would speed up the podium and the panels: it is not paid then.
    const bool racing = RaceGameController::gameStateRace == GameStateRace::GameplayRace;
    // The time scale and speed are set to fixed values, not multiplied, so three entries still end
    // at 1.45. Outside GameplayRace the hurdles' colliders and the power-up are still switched
    // off.
    for (const RacePlayerHurdle& entry : racePlayerHurdle) {
        if (racing) {
            Time::timeScale = kTimeScale;
            // The mover may be gone by the time the reward arrives, so the reference is resolved
            // here.
            if (PathFollower1* r = runner_.get()) r->currentSpeed = kPlayerSpeed;
        }
        if (GameObject* hurdle = entry.raceHurdle.get()) {
            if (auto* collider = hurdle->GetComponentInChildren<Collider>(true))
                collider->SetEnabled(false);
        }
        if (playerPowerTool) playerPowerTool->SetActive(false);
    }
    if (FirebaseConnection* a = FirebaseConnection::instance.get())
        a->Check_RewardedAdsOn_RaceScene_Power();
}

void PlayerPowerRace::Describe(TypeBuilder<PlayerPowerRace>& t) {
    t.Field("racePlayerHurdle", &PlayerPowerRace::racePlayerHurdle)
        .Field("playerPowerTool", &PlayerPowerRace::playerPowerTool)
        .Method("PayOut", &PlayerPowerRace::PayOut);
}
