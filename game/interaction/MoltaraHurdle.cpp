/*
 * Ends the run when a "Player" collider touches the hurdle: the game state goes to Fail, the
 * player's virtual camera is switched off and a chain of tweens plays on the insect. isDestroy
 * lets that part happen once, while the freeze after it sits outside the check.
 */
#include "game/interaction/MoltaraHurdle.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/flow/GameController.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace Moltara {

using CharacterController3::CharacterController;
using InteractSyetem::LevelFeedback;

void Hurdle::OnEffect(Collider& other, InteractSyetem::IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController>();
    // Stored before the null test, so a "Player" collider with no controller above it clears the
    // earlier reference.
    characterController = Ref<CharacterController>(c);
    if (!c) return;
    if (!isDestroy) {
        GameController::changeGameState.Invoke(GameState::Fail);
        if (c->virtualCamera) c->virtualCamera->SetEnabled(false);
        PlayDeath(*c);
        isDestroy = true;
    }
    // A kinematic body is no longer pushed by forces or gravity, which would otherwise pull
    // against the tweens that now drive the transform.
    if (c->m_Rigidbody) c->m_Rigidbody->isKinematic = true;
    if (auto* body = c->GetComponent<Collider>()) body->SetEnabled(false);
}

// Each stage starts when the one before completes, so the steps cannot overlap: 0.2 s of shake,
// 0.35 s of turn and 0.4 s of shrink, about 0.95 s before the sound and splash.
void Hurdle::PlayDeath(CharacterController& c) {
    Transform* insect = c.transform();
    Ref<CharacterController> player(&c);
    Tweens::DOShakeRotation(insect, 0.2f, Vector3{300.f, 300.f, 300.f}, 10, 90.f, true)
        .SetEase(Ease::Linear)
        .OnComplete([insect, player] {
            Tweens::DORotate(insect, {0.f, 180.f, 0.f}, 0.35f).OnComplete([insect, player] {
                Tweens::DOScale(insect, Vector3::zero(), 0.4f).OnComplete([insect, player] {
                    Tweens::DOLocalRotate(insect, Vector3::zero(), 0.001f);
                    LevelFeedback::VibratePeek();
                    LevelFeedback::PlaySound(LevelFeedback::Clip::bombHitClip);
                    CharacterController* p = player.get();
                    if (!p) return;
                    if (p->splashPrefeb) {
                        // Created without the insect as parent and then placed, because a child
                        // would inherit the zero scale the insect has just shrunk to.
                        if (GameObject* splash = Instantiate(p->splashPrefeb)) {
                            splash->transform()->SetPosition(insect->position());
                        }
                    }
                    if (p->currentInsect) p->currentInsect->SetActive(false);
                });
            });
        });
}

void Hurdle::Describe(TypeBuilder<Hurdle>& t) {
    t.Base<InteractSyetem::TriggerEffector>()
        .Field("characterController", &Hurdle::characterController)
        .Field("isDestroy", &Hurdle::isDestroy);
}

}  // namespace Moltara
