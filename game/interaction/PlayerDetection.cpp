/*
 * Compares the insect's level with the creature's on contact and branches in OnEffect. A stronger
 * creature leaps at once. For prey, OnEffect starts the drain coroutine, or calls JumpScenario
 * directly when there is no health bar, and then sets up the rope. The drain leads to JumpScenario
 * too, whose landing clears the rope, plays the particles and hides the creature. isLineGenrated
 * blocks a second reeling until the gameplay event clears it.
 */
#include "game/interaction/PlayerDetection.h"

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/flow/SoundManager.h"
#include "game/interaction/AiMovement.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/LineRendererController.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/player/CharacterController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void PlayerDetection::Awake() {
    // Registered with this object as the owner, since the lambda itself holds only a bare pointer
    // to it.
    GameController::onGameplay.AddBound(static_cast<const Object*>(this), [this] { OnGamePlay(); });
    initialPosition = transform()->position();
    characterController = Ref<CharacterController>(FindObjectOfType<CharacterController>());
    if (!characterController) Debug::LogError("CharacterController not found in the scene.");
}

void PlayerDetection::Start() {
    if (characterHealthFillerBg) characterHealthFillerBg->SetActive(false);
}

void PlayerDetection::OnGamePlay() {
    isLineGenrated = false;
}

// Takes the grandparent in the hierarchy, or the nearest Collectable above when there are fewer
// than two levels of parents. JumpScenario moves this object, and OnEffect looks for AiMovement on
// it.
GameObject* PlayerDetection::Root() const {
    Transform* p = transform()->parent();
    if (p && p->parent()) return p->parent()->gameObject();
    auto* creature = GetComponentInParent<Collectable>();
    return creature ? creature->gameObject() : nullptr;
}

// Both movers go off before a jump starts; left on, they would go on steering the creature while
// the tween sets its position.
void PlayerDetection::StopCreature() {
    if (auto* mover = GetComponentInParent<MoveTowardPlayer>()) mover->SetEnabled(false);
    if (auto* agent = GetComponentInParent<NavMeshAgent>()) agent->SetEnabled(false);
}

void PlayerDetection::OnEffect(Collider& other, IEffectContainer& container) {
    TriggerEffector::OnEffect(other, container);
    // Replaces the controller found in Awake only when the collider has one above it, so other
    // contacts leave the stored one in place.
    if (auto* c = other.GetComponentInParent<CharacterController>()) {
        characterController = Ref<CharacterController>(c);
    }
    if (!other.CompareTag("Player")) return;
    CharacterController* c = characterController.get();
    auto* creature = GetComponentInParent<Collectable>();
    if (!c || !creature) return;

    // Only a strictly lower level loses: an insect at 2 meeting a creature at 3 is leapt on, while
    // 3 against 3 goes on to the prey branch.
    if (c->currentLevelCount < creature->levelCount) {
        StopCreature();
        Tweens::DOJump(creature->transform(), c->transform()->position(), 2.5f, 1, 0.5f)
            .SetEase(Ease::OutBack);
        return;
    }
    // Forms are looked up by level minus one, so level 0 has no form to hunt with.
    if (c->currentLevelCount <= 0 || isLineGenrated) return;

    StopCreature();
    // Created at contact, but it is the landing in JumpScenario that calls Play on it.
    if (c->squidManBoneParticle) {
        Transform* at = c->squidManBoneParticleSpawnPoint.get();
        GameObject* fx = Instantiate(c->squidManBoneParticle->gameObject(), at);
        squidManBonePar = Ref<ParticleSystem>(fx ? fx->GetComponent<ParticleSystem>() : nullptr);
    }
    if (characterHealthFillerBg) {
        Debug::Log("Filler");
        characterHealthFillerBg->SetActive(true);
        // A full bar loses 0.1 every 0.1 s, so the drain lasts roughly one second before the jump.
        StartCoroutine(DecreaseFillerOverTime());
    } else {
        Debug::Log("WithOut_Filler");
        JumpScenario();
    }

    isLineGenrated = true;
    GameObject* rope =
        c->lineRendererPrefeb
            ? Instantiate(c->lineRendererPrefeb, c->transform()->position(), Quaternion::identity())
            : nullptr;
    // Without a health bar JumpScenario has already been called by now. That works because its
    // landing callback reads newLine and rendererController 0.25 s later, when they are filled in.
    newLine = Ref<GameObject>(rope);
    rendererController =
        Ref<LineRendererController>(rope ? rope->GetComponent<LineRendererController>() : nullptr);
    if (LineRendererController* r = rendererController.get()) {
        r->startPos = c->lineTarget;
        r->endPos = Ref<Transform>(transform());
        // No skinned meshes here: the rope takes the colour of the form's body instead.
        const int form = c->currentLevelCount - 1;
        // Level 1 reads insects[0]. A level beyond the list leaves the rope in its own colour.
        if (form >= 0 && form < static_cast<int>(c->insects.size())) {
            GameObject* model = c->insects[static_cast<size_t>(form)].insect.get();
            auto* body = model ? model->GetComponentInChildren<MeshRenderer>(true) : nullptr;
            LineRenderer* line = r->lineRenderer.get();
            if (body && line) line->startColor = line->endColor = body->material.color;
        }
        // Drawing is allowed last, once both ends and the colour are in place.
        r->canDraw = true;
    }
    if (auto* anim = GetComponentInParent<Animator>()) anim->SetTrigger("Run");
    if (GameObject* root = Root()) {
        // StopCreature does not touch AiMovement, so it is set here to move at a slow 0.8 during
        // the reeling.
        if (auto* wander = root->GetComponent<AiMovement>()) {
            wander->canMove = true;
            wander->speed = 0.8f;
        }
    }
    // A time limit for the rope: a full drain of about 1 s plus the 0.25 s jump normally ends
    // first, and the landing then destroys it sooner.
    if (rope) Destroy(rope, kRopeSeconds);
}

Routine PlayerDetection::DecreaseFillerOverTime() {
    while (characterHealthFiller && characterHealthFiller->fillAmount() > 0.f) {
        co_await WaitForSeconds{kDrainStep};
        // Fetched again after the wait, because the image may have gone in the meantime.
        Image* fill = characterHealthFiller.get();
        if (!fill) break;
        fill->SetFillAmount(fill->fillAmount() - kDrainStep);
        UpdateStatusText();
        // Tested in the same step that empties the bar, so the jump is started before the loop
        // ends and OnFillerEmpty hides the bar.
        if (fill->fillAmount() <= 0.f) JumpScenario();
    }
    OnFillerEmpty();
}

void PlayerDetection::UpdateStatusText() {
    if (!characterHealthFillerText || !characterHealthFiller) return;
    // A step of 0.1 leaves float dust (0.30000001): round it off before taking the ceiling.
    const float pct = std::round(characterHealthFiller->fillAmount() * 1000.f) / 10.f;
    // A fill of 0.30000001 becomes 300, then 30.0, and shows "30%"; a ceiling taken straight from
    // the raw value could show "31%". The ceiling keeps a small remainder visible: 0.004 shows
    // "1%".
    characterHealthFillerText->text = std::to_string(static_cast<int>(std::ceil(pct))) + "%";
}

void PlayerDetection::OnFillerEmpty() {
    if (characterHealthFillerBg) characterHealthFillerBg->SetActive(false);
}

void PlayerDetection::JumpScenario() {
    GameObject* root = Root();
    CharacterController* c = characterController.get();
    if (!root || !c) return;
    Tweens::DOJump(root->transform(), c->transform()->position(), 5.f, 1, 0.25f)
        .OnComplete(this, [this] {
            // The rope may already have run out its time limit, hence the test.
            if (newLine) Destroy(newLine.get());
            if (squidManBonePar) squidManBonePar->Play();
            if (SoundManager* sound = SoundManager::Instance.get())
                sound->PlayOneShot(sound->squidManDieSound, 1.f);
            // Gives the particles one second before they are removed. The creature is switched off
            // in this same callback, so the wait is a delayed tween linked to this component and
            // not one of its coroutines.
            Tweens::DelayedCall(
                1.f, [this] { DestroyParticleSystem(); }, false)
                .SetLink(this);
            if (rendererController) rendererController->canDraw = false;
            if (auto* wander = GetComponentInParent<AiMovement>()) {
                wander->gameObject()->SetActive(false);
            }
        });
}

// The object destroyed is the copy made in OnEffect, so the controller's own particle stays
// available for the next creature.
void PlayerDetection::DestroyParticleSystem() {
    if (ParticleSystem* p = squidManBonePar.get()) {
        p->Stop();
        Destroy(p->gameObject());
    }
}

void PlayerDetection::Describe(TypeBuilder<PlayerDetection>& t) {
    t.Base<TriggerEffector>()
        .Field("initialPosition", &PlayerDetection::initialPosition)
        .Field("characterController", &PlayerDetection::characterController)
        .Field("isLineGenrated", &PlayerDetection::isLineGenrated)
        .Field("newLine", &PlayerDetection::newLine)
        .Field("rendererController", &PlayerDetection::rendererController)
        .Field("characterHealthFillerBg", &PlayerDetection::characterHealthFillerBg)
        .Field("characterHealthFiller", &PlayerDetection::characterHealthFiller)
        .Field("characterHealthFillerText", &PlayerDetection::characterHealthFillerText)
        .Field("squidManBonePar", &PlayerDetection::squidManBonePar)
        .Method("UpdateStatusText", &PlayerDetection::UpdateStatusText)
        .Method("OnFillerEmpty", &PlayerDetection::OnFillerEmpty)
        .Method("JumpScenario", &PlayerDetection::JumpScenario)
        .Method("DestroyParticleSystem", &PlayerDetection::DestroyParticleSystem)
        .Method("OnGamePlay", &PlayerDetection::OnGamePlay);
}

}  // namespace InteractSyetem
