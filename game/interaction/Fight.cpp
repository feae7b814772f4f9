/*
 * Turns the track run into a boss fight on the player's first contact. OnEffect stores the
 * controller, which also bars a second start, then creates the boss, stops the track and passes
 * control from behaviour 0 to behaviour 1. A coroutine takes the tap hint away later. Separately,
 * a saved flag decides which of two end-point figures is shown; Start reads it and the fight in
 * the game scene sets it.
 */
#include "game/interaction/Fight.h"

#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/flow/PlayerPrefManager.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

namespace {
void FightShow(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Runs beside the fight: the boss gets "Idle" after 1 second and the hint goes 6 seconds later, 7
// seconds after the start. The player is held as a Ref and looked up again after the waits, since
// it may be gone by then.
Routine FightHideTutorial(Fight* self, Ref<CharacterController> player) {
    co_await WaitForSeconds{Fight::kHintIdleDelay};
    if (self->venom) self->venom->SetTrigger("Idle");
    co_await WaitForSeconds{Fight::kHintSeconds};
    if (CharacterController* c = player.get()) {
        FightShow(c->hand, false);
        FightShow(c->tap, false);
    }
}
}  // namespace

void Fight::Awake() {
    Instance = Ref<Fight>(this);
}

void Fight::Start() {
    // OnEffect compares this name later, so it must be filled before the first contact.
    activeSceneName = PlayerPrefManager::GetSceneName();
    FightShow(healthBar, false);
    UpdateEndPointCharacter();
}

void Fight::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

int Fight::UpdateEndPoint() {
    // The default of 0 means "not reached", so a fresh save shows the ordinary figure.
    return PlayerPrefs::GetInt(kUpdateEndPointKey, 0);
}

void Fight::SetUpdateEndPoint(int value) {
    PlayerPrefs::SetInt(kUpdateEndPointKey, value);
}

void Fight::UpdateEndPointCharacter() {
    // Exactly one of the two figures is on; any stored value other than 1 counts as not reached.
    const bool reached = UpdateEndPoint() == 1;
    FightShow(RemainendPointCharacter, reached);
    FightShow(endPointCharacter, !reached);
}

void Fight::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    if (!other.CompareTag("Player")) return;
    auto* c = other.GetComponentInParent<CharacterController>();
    // One fight per zone: a second body part crossing the trigger must not bring a second boss.
    if (!c || characterController) return;
    characterController = Ref<CharacterController>(c);
    // Only the saved flag changes here; the figures keep their state until UpdateEndPointCharacter
    // next runs.
    if (activeSceneName == "InsectScene") SetUpdateEndPoint(1);

    if (venomPrefeb) {
        // Without a spawn point the boss appears at this trigger's own position and rotation.
        Transform* at = venomInstantiatePos ? venomInstantiatePos.get() : transform();
        GameObject* model = Instantiate(venomPrefeb, at->position(), at->rotation(), parent.get());
        // Stays null if the model has no animator, which is why each later use checks it. With no
        // prefab set, a value assigned in the editor is kept.
        venom = Ref<::Animator>(model ? model->GetComponentInChildren<::Animator>() : nullptr);
    }
    FightShow(healthBar, true);

    FightShow(c->canvasPlayer, false);
    Rigidbody* body = c->m_Rigidbody ? c->m_Rigidbody.get() : c->GetComponent<Rigidbody>();
    if (body) Destroy(body);

    c->GenrateLarwa(kLarvaCount, targetLarwa.get());

    if (c->upGradelevelParticle) c->upGradelevelParticle->Play();
    if (SplineFollower* f = c->pathFollower.get()) f->SetSpeed(0.f);
    FightShow(c->progressionbar, false);

    // Behaviour 0 loses control before behaviour 1 gets it, so the two do not steer at once. The
    // target is set before control is granted, so the shooter has it from its first active moment.
    if (!c->behaviours.empty() && c->behaviours[0]) c->behaviours[0]->SetCanControl(false);
    if (c->behaviours.size() > 1 && c->behaviours[1]) {
        c->behaviours[1]->targetBoss = target;
        c->behaviours[1]->SetCanControl(true);
    }
    // Moves on by one instead of being set to 1, so it matches the behaviour enabled above only
    // when it stood at 0.
    ++c->currentBehaviour;
    if (c->currentInsectAnimator) c->currentInsectAnimator->SetTrigger("Idle");

    FightShow(c->hand, true);
    FightShow(c->tap, true);
    StartCoroutine(FightHideTutorial(this, characterController));
    if (venom) venom->SetTrigger("Idle");
}

void Fight::Describe(TypeBuilder<Fight>& t) {
    t.Base<TriggerEffector>()
        .Field("activeSceneName", &Fight::activeSceneName)
        .Field("venomPrefeb", &Fight::venomPrefeb)
        .Field("venomInstantiatePos", &Fight::venomInstantiatePos)
        .Field("parent", &Fight::parent)
        .Field("venom", &Fight::venom)
        .Field("healthBar", &Fight::healthBar)
        .Field("target", &Fight::target)
        .Field("targetLarwa", &Fight::targetLarwa)
        .Field("endPointCharacter", &Fight::endPointCharacter)
        .Field("RemainendPointCharacter", &Fight::RemainendPointCharacter)
        .Field("characterController", &Fight::characterController)
        .Method("UpdateEndPointCharacter", &Fight::UpdateEndPointCharacter);
}

}  // namespace InteractSyetem
