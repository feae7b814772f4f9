/*
 * Runs a larva from spawn to being eaten. It first settles into its pose, waits for the fight
 * event to set canfight, then creeps to its target on each physics step until a catcher's trigger
 * stops it. Eating bumps a count on the player's controller, shared by the whole ring, and the
 * larva that completes the count also feeds the insect to the catcher and starts the delayed win.
 */
#include "game/interaction/Lawra.h"

#include <algorithm>

#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/economy/UpgardeManager.h"
#include "game/flow/GameController.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

namespace {
constexpr float kLawraEatVolume = 0.7f;

void LawraSetCollider(const Ref<Collider>& c, bool on) {
    if (Collider* col = c.get()) col->SetEnabled(on);
}

// The catcher holds what it ate at its centre and takes nothing else until it has shrunk.
void LawraSwallow(Component* owner, Transform* what, Transform* leg, std::function<void()> done) {
    what->SetParent(leg, false);
    what->SetLocalPosition(Vector3::zero());
    Ref<Collider> legCollider(leg->GetComponent<Collider>());
    LawraSetCollider(legCollider, false);
    Tweens::DOScale(what, Lawra::kEatenScale, Lawra::kEatSeconds)
        .OnComplete(owner, [legCollider, done = std::move(done)] {
            LawraSetCollider(legCollider, true);
            done();
        });
}

// The win factor of 5 is set before the state change, so handlers of Complete already find it. It
// is set even when the level is complete by then; only the second state change is held back.
Routine LawraDelay() {
    co_await WaitForSeconds{Lawra::kCompleteDelay};
    UpgardeManager::SetUpgradeFactorOfCharacter(Lawra::kWinFactor);
    // The boss may have ended the fight already: the level completes once.
    if (GameController::gameState != GameState::Complete)
        GameController::changeGameState.Invoke(GameState::Complete);
}
}  // namespace

void Lawra::Awake() {
    CharacterController::onFight.Bind(this, &Lawra::StartFight);
}

void Lawra::Start() {
    // The lambda holds a bare this, so the delayed call is linked to the larva instead of being
    // left to run on its own.
    Tweens::DelayedCall(
        kSettleDelay, [this] { ChangeBehaviour(); }, false)
        .SetLink(this);
}

void Lawra::StartFight(bool fight) {
    canfight = fight;
}

void Lawra::ChangeBehaviour() {
    // Once the body is gone the larva is moved through its transform alone, by the two tweens here
    // and later by FixedUpdate.
    if (auto* body = GetComponent<Rigidbody>()) Destroy(body);
    Transform* t = transform();
    Tweens::DORotate(t, {0.f, -113.f, 0.f}, kSettleSeconds);
    // The position is read when the delay ends, so the larva keeps the x and z it has by then and
    // only its height changes.
    Vector3 p = t->position();
    Tweens::DOMove(t, {p.x, kSettleHeight, p.z}, kSettleSeconds);
}

void Lawra::FixedUpdate() {
    if (!canfight || !target) return;
    // A share of the remaining way, not a fixed speed: with a step of 0.02 s, k is 0.004, so a
    // larva 10 units away moves 0.04 and slows as it nears. The clamp keeps a very long step from
    // overshooting the target.
    const float k = std::clamp(Time::fixedDeltaTime * kCreepRate, 0.f, 1.f);
    transform()->SetPosition(Vector3::Lerp(transform()->position(), target->position(), k));
}

void Lawra::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Legs") || !canfight) return;
    LevelFeedback::PlaySound(LevelFeedback::Clip::eatInsect, kLawraEatVolume);
    EatEffect(other.transform());
    CharacterController* c = LevelFeedback::Player();
    // Must come after EatEffect, which adds this larva to the count. With a total of 3, the third
    // larva makes it 3 and the insect is taken too; the first two stop at the comparison.
    if (c && c->eatLarwa == c->totalLarwa) PlayerEatEffect(other.transform());
}

void Lawra::EatEffect(Transform* leg) {
    if (CharacterController* c = LevelFeedback::Player()) ++c->eatLarwa;
    // OnTriggerEnter tests this flag, so clearing it at once keeps a second catcher from counting
    // the same larva again, and it also ends the creeping.
    canfight = false;
    if (auto* own = GetComponent<Collider>()) Destroy(own);
    if (meshRenderer) meshRenderer->material = black;
    // The shrink takes half a second, so the callback goes through a Ref and does nothing if the
    // larva is gone by then.
    Ref<Lawra> self(this);
    LawraSwallow(this, transform(), leg, [self] {
        Lawra* l = self.get();
        if (!l) return;
        if (l->antData) l->antData->SetActive(false);
        if (l->Death) l->Death->Play();
    });
}

void Lawra::PlayerEatEffect(Transform* leg) {
    canfight = false;
    if (auto* own = GetComponent<Collider>()) Destroy(own);
    CharacterController* c = LevelFeedback::Player();
    GameObject* insect = c ? c->currentInsect.get() : nullptr;
    if (insect) {
        if (auto* mesh = insect->GetComponentInChildren<MeshRenderer>()) {
            // From here the field points at the insect's mesh, no longer at the larva's own.
            meshRenderer = Ref<MeshRenderer>(mesh);
            mesh->material = black;
        }
        Ref<GameObject> model(insect);
        Ref<Lawra> self(this);
        LawraSwallow(this, insect->transform(), leg, [model, self] {
            if (GameObject* m = model.get()) m->SetActive(false);
            if (Lawra* l = self.get(); l && l->Death) l->Death->Play();
        });
    }
    // Outside the insect test on purpose of order: the win follows even when there is no insect to
    // swallow, and its 0.5 s wait equals the shrink time.
    StartCoroutine(LawraDelay());
}

void Lawra::Describe(TypeBuilder<Lawra>& t) {
    t.Field("canfight", &Lawra::canfight)
        .Field("target", &Lawra::target)
        .Field("meshRenderer", &Lawra::meshRenderer)
        .Field("black", &Lawra::black)
        .Field("antData", &Lawra::antData)
        .Field("Death", &Lawra::Death)
        .Field("canMove", &Lawra::canMove)
        .Field("isLarwa", &Lawra::isLarwa);
}

}  // namespace InteractSyetem
