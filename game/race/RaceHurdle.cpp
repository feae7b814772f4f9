/*
 * Stops the player's runner on contact, plays a chain of tweens on its model and then reports the
 * loss. Each stage starts when the one before completes, and KnockedOut runs after the last, so
 * with a model present FailRace comes when the animation is over, not on contact. The callbacks
 * hold the model by reference and end the chain if it is gone.
 */
#include "game/race/RaceHurdle.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/race/PathFollower1.h"
#include "game/race/RaceGameController.h"
#include "game/race/RaceInsect.h"
#include "game/race/RacePlayer.h"

void RaceHurdle::OnTriggerEnter(Collider& other) {
    if (!RacePlayer::IsPlayerRunner(other)) return;
    // With this collider off, the runner does not set off further triggers through it while being
    // knocked out. The mover must stop too, or the runner would carry the model on along the path
    // during the animation.
    other.SetEnabled(false);
    if (auto* mover = other.GetComponentInParent<PathFollower1>()) mover->SetEnabled(false);

    RaceInsect* racer = RaceInsect::Instance.get();
    GameObject* model = racer ? racer->RacerModel() : nullptr;
    if (!model) {
        // Nothing to animate: the race is lost all the same.
        RaceGameController::changeGameStateRace.Invoke(GameStateRace::FailRace);
        return;
    }
    Transform* t = model->transform();
    Ref<GameObject> target(model);
    Tweens::DORotate(t, Vector3::zero(), 0.0001f);
    Tweens::DOShakeRotation(t, kShakeSeconds,
                            Vector3(kShakeStrength, kShakeStrength, kShakeStrength), 10, 90.f, true)
        .SetEase(Ease::Linear)
        .OnComplete(model, [target] {
            GameObject* m = target.get();
            if (!m) return;
            Tweens::DORotate(m->transform(), Vector3(0.f, 180.f, 0.f), kTurnSeconds)
                .OnComplete(m, [target] {
                    GameObject* m2 = target.get();
                    if (!m2) return;
                    Tweens::DOScale(m2->transform(), 0.f, kShrinkSeconds).OnComplete(m2, [target] {
                        if (GameObject* m3 = target.get()) KnockedOut(m3);
                    });
                });
        });
}

void RaceHurdle::KnockedOut(GameObject* model) {
    // The tweens left the model turned. Its rotation is reset before the splash is created,
    // because the splash takes it over.
    model->transform()->SetLocalRotation(Quaternion::identity());
    Vibration::VibratePeek();
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(sound->bombHitClip, 1.f);
    if (RaceInsect* racer = RaceInsect::Instance.get(); racer && racer->raceSplashPrefeb) {
        Instantiate(racer->raceSplashPrefeb, model->transform()->position(),
                    model->transform()->rotation());
    }
    // The model is hidden before FailRace is raised, so subscribers run with the racer already out
    // of view.
    model->SetActive(false);
    RaceGameController::changeGameStateRace.Invoke(GameStateRace::FailRace);
}

void RaceHurdle::Describe(TypeBuilder<RaceHurdle>&) {}
