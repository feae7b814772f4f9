/*
 * Raises the speed of the player's runner and has a coroutine take the same amount off later. The
 * gain is added and subtracted, rather than an old speed being stored and put back.
 */
#include "game/race/RaceBooster.h"

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/race/GameManager.h"
#include "game/race/PathFollower1.h"
#include "game/race/RacePlayer.h"

void RaceBooster::OnTriggerEnter(Collider& other) {
    Vibration::VibrateNope();  // every runner passing the pad is felt, the player's or not
    if (!RacePlayer::IsPlayerRunner(other)) return;
    PathFollower1* runner = other.GetComponentInParent<PathFollower1>();
    // Without a mover there is nothing to speed up, so the pad stays visible and no sound plays.
    if (!runner) return;
    runner->currentSpeed += kSpeedGain;
    if (receBoster) receBoster->SetActive(false);
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(sound->raceCollectBooster, 1.f);
    GameManager* manager = GameManager::Instance.get();
    if (ParticleSystem* boost = manager ? manager->racePlayerBoostPar.get() : nullptr) {
        boost->gameObject()->SetActive(true);
        boost->Play();
    }
    StartCoroutine(EndBoost(Ref<PathFollower1>(runner)));
}

// Two pads taken at speed 15 give 35, then 55; as the coroutines end, the speed returns to 35 and
// 15. The reference is resolved after the wait because the podium destroys the movers of landed
// runners.
Routine RaceBooster::EndBoost(Ref<PathFollower1> runner) {
    co_await WaitForSeconds{kBoostSeconds};
    if (PathFollower1* r = runner.get()) r->currentSpeed -= kSpeedGain;
    GameManager* manager = GameManager::Instance.get();
    if (ParticleSystem* boost = manager ? manager->racePlayerBoostPar.get() : nullptr)
        boost->gameObject()->SetActive(false);
}

void RaceBooster::Describe(TypeBuilder<RaceBooster>& t) {
    t.Field("receBoster", &RaceBooster::receBoster);
}
