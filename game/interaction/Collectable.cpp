/*
 * Decides what happens when the insect or a catcher's legs touch an item. Legs take it whatever
 * its level; for the insect, OnTriggerEnter stores the controller and chooses GroundAction or
 * EndPointAction by collectionType. Both compare the insect's currentLevelCount with levelCount:
 * an equal or higher insect eats the item, a lower one is set back or, at an end point, finishes
 * the run. The stored controller is shared by the actions and BlobEffect, which do nothing without
 * it. Separately, an event from the controller keeps the level labels coloured.
 */
#include "game/interaction/Collectable.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/PrefabPool.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "game/flow/UIManager.h"
#include "game/interaction/FlagIdManager.h"
#include "game/interaction/LevelFeedback.h"
#include "game/interaction/LookAtManager.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/player/ArrowDetector.h"
#include "game/player/CharacterController.h"
#include "game/player/InsectID.h"
#include "game/player/PlayerJuice.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

namespace {
void Pop(GameObject* target, const char* id) {
    if (target) TweenAnimation::RestartById(target, id);
}
void Play(ParticleSystem* p) {
    if (p) p->Play();
}
bool MainUiIsLizardScene() {
    return UIManager::instance && UIManager::instance->isLizardScene;
}
}  // namespace

std::string Collectable::LevelLabel(int value) {
    // Pads to two digits: 7 becomes 07, 12 stays 12.
    return (value < 10 ? "0" : "") + std::to_string(value);
}

void Collectable::Awake() {
    // EffectorBase's `id` field hides Object::id(), which Bind reads: bind through the base.
    CharacterController::onCharacterUpdate.AddBound(
        static_cast<const Object*>(this),
        [this](int insectLevel) { UpdateTextColor(insectLevel); });
}

void Collectable::Start() {
    if (levelNumberText) levelNumberText->text = LevelLabel(levelCount);
    // Set after the label is written, so the item still shows its authored level while any insect
    // at level 1 or above can eat it.
    if (isLizardScene) levelCount = 1;
}

void Collectable::UpdateTextColor(int insectLevel) {
    // An equal level shows green, in line with the actions below, where a tie is enough to eat the
    // item.
    const Color c =
        insectLevel < levelCount ? Color(1.f, 0.f, 0.f, 1.f) : Color(0.f, 1.f, 0.f, 1.f);
    if (levelText) levelText->color = c;
    if (levelNumberText) levelNumberText->color = c;
}

Vector3 Collectable::WordPointToCanvasPoint(const Camera* camera, const Vector3& worldPoint,
                                            const RectTransform* canvasRect) {
    // The manager takes the canvas before the point, this method after it; keep the swap when
    // changing either.
    return CoinsManager::WordPointToCanvasPoint(camera, canvasRect, worldPoint);
}

CharacterController* Collectable::Controller() const {
    return characterController.get();
}

void Collectable::OnTriggerEnter(Collider& other) {
    // Legs are tested first and return, so a catch never reaches the level comparison.
    if (other.CompareTag("Legs")) {
        CaughtByLegs(other);
        return;
    }
    if (!other.CompareTag("Player")) return;
    auto* controller = other.GetComponentInParent<CharacterController>();
    if (!controller) return;  // a "Player" collider away from the insect: nothing to act on
    // Must be stored before either action runs, because both read it back through Controller().
    characterController = Ref<CharacterController>(controller);
    if (collectionType == CollectionType::onEndPoint) {
        EndPointAction();
    } else {
        GroundAction();
    }
}

void Collectable::CaughtByLegs(Collider& legs) {
    // The collider goes first, so the item cannot be caught or eaten again during the second it
    // takes to shrink.
    if (auto* own = GetComponent<Collider>()) Destroy(own);
    // Hung under the legs at their origin, the item travels with them while it shrinks.
    transform()->SetParent(legs.transform(), false);
    transform()->SetLocalPosition(Vector3::zero());
    if (auto* anim = legs.GetComponentInParent<TweenAnimation>()) {
        catcherAnimation = Ref<TweenAnimation>(anim);
        anim->Restart("L_P");
    }
    Tweens::DOScale(transform(), 0.f, 1.f).OnComplete(this, [this] {
        if (CharacterController* p = LevelFeedback::Player()) Play(p->lizardCollection.get());
        LevelFeedback::PlaySound(LevelFeedback::Clip::eatInsect);
        Destroy(gameObject());
    });
    // Only end-point items pay when caught, and they do so at once rather than after the shrink.
    if (collectionType == CollectionType::onEndPoint) {
        PayOneCoin();
        Pop(x1Point.get(), "Pop");
        Pop(x2Point.get(), "Pop");
        Play(Conff.get());
    }
}

void Collectable::PayOneCoin() {
    CoinsManager* coins = CoinsManager::Instance.get();
    if (!coins) return;
    Vector3 from = WordPointToCanvasPoint(coins->mainCam.get(), transform()->position(),
                                          coins->canvasRect.get());
    // The first call sends the coin image from the item's canvas point, the second adds the coin
    // itself.
    coins->AddCoins(from, 1);
    coins->AddCoins(1);
}

void Collectable::SpawnSpider(float lifetime) {
    PrefabPool::Instance().Spawn(spider, transform()->position(), lifetime);
}

// Plays the current head's bite and sends a pulse down the snake. Open-world meals pass false and
// pulse without limit; track meals pass true and are counted.
void Collectable::BlobEffect(bool counted) {
    CharacterController* c = Controller();
    if (!c) return;
    const int stage = c->currentLevelCount;
    // Heads are indexed by stage. A stage with no head skips the bite but still gets its pulse.
    if (stage >= 0 && stage < static_cast<int>(c->snakeHeadAnimator.size())) {
        if (Animator* head = c->snakeHeadAnimator[static_cast<size_t>(stage)].get()) {
            head->SetBool("SnakeAttack", true);
            head->SetBool("SnakeIdle", false);
            // The head may be gone when the 1.1 s are over, so the callback holds a Ref and checks
            // it.
            Ref<Animator> ref(head);
            Tweens::DelayedCall(
                1.1f,
                [ref] {
                    if (Animator* h = ref.get()) {
                        h->SetBool("SnakeAttack", false);
                        h->SetBool("SnakeIdle", true);
                    }
                },
                false);
        }
    }
    if (!counted) {
        c->MakeSnakeBlobb();
        return;
    }
    // The controller clears the count on a stage gain: at most three pulses per stage.
    c->blobCount += 1;
    // Past the limit the count keeps rising and the bite still plays; only the pulse is left out.
    if (c->blobCount <= kPulsesPerStage) c->MakeSnakeBlobb();
}

void Collectable::GroundAction() {
    CharacterController* c = Controller();
    if (!c) return;
    // Taken before the progress calls, so the closing animation plays on the form that touched the
    // item even if the current insect changes meanwhile.
    GameObject* model = c->currentInsect.get();

    // Too big to eat. On a track this costs one bar step, in the open world all progress, and in a
    // lizard scene outside the open world nothing. The item stays in place each time.
    if (c->currentLevelCount < levelCount) {
        if (!isLizardScene && !c->openWorldCheck) {
            LevelFeedback::PlaySound(LevelFeedback::Clip::hitBiggerInsect);
            c->CurrentPorgression(level, -kBarStep);
            Pop(model, "Hit");
        }
        if (c->openWorldCheck) {
            c->checkOpenWorldCompleteState = true;
            if (Image* bar = c->ProgressionBar()) bar->SetFillAmount(0.f);
            // Bar and count are cleared before the progress call, which then starts from the reset
            // values with a step of 0.
            c->currentLevelCount = 0;
            c->CurrentPorgression(level, 0.f);
        }
        return;
    }

    if (c->openWorldCheck) {
        LevelFeedback::PlaySound(LevelFeedback::Clip::eatInsect);
        if (auto* creature = GetComponent<CharacterController3::InsectID>()) {
            creature->SelectInsect();
            // The creature's id is copied to the controller first, and the flag switched off is
            // the one with that id.
            c->id = creature->insectID;
            if (FlagIdManager* flags = FlagIdManager::Instance.get()) flags->DisableFlag(c->id);
            if (LookAtManager* look = LookAtManager::Above(gameObject())) look->ObjectTurnedOff();
            if (auto* arrow = CharacterController3::ArrowDetector::instance) {
                arrow->gameObject()->SetActive(false);
            }
        }
        if (!MainUiIsLizardScene()) BlobEffect(false);
        gameObject()->SetActive(false);
        if (auto* chaser = GetComponent<MoveTowardPlayer>()) chaser->SetEnabled(false);
    } else {
        if (Animator* anim = c->currentInsectAnimator.get()) {
            anim->SetTrigger("Eat");
            // The insect's animator can disappear within the 0.4 s before it goes back to walking,
            // so it is checked again then.
            Ref<Animator> ref(anim);
            Tweens::DelayedCall(
                0.4f,
                [ref] {
                    if (Animator* a = ref.get()) a->SetTrigger("Walk");
                },
                false);
        }
        LevelFeedback::PlaySound(LevelFeedback::Clip::eatInsect);
        Play(c->collectionParticle.get());
        if (PlayerJuice* juice = PlayerJuice::Instance.get()) juice->Ate();
        // Comes before the bar step: should that step gain a stage, the pulse has already been
        // counted for the old stage and the old head has done the biting.
        if (!MainUiIsLizardScene()) BlobEffect(true);
        // Items in a lizard scene are eaten without moving the progress bar.
        if (!isLizardScene) c->CurrentPorgression(level, kBarStep);
        gameObject()->SetActive(false);
        Pop(model, "Pop");
    }
    // Reached only by eaten items. The spider comes from the pool at the item's position, so it
    // shows although the item is already inactive.
    SpawnSpider(1.5f);
}

void Collectable::EndPointAction() {
    CharacterController* c = Controller();
    if (!c) return;
    GameObject* model = c->currentInsect.get();

    if (c->currentLevelCount >= levelCount) {
        // The part is let go: gravity on, drag removed and a downward impulse, so it drops fast
        // and is destroyed two seconds later.
        if (Rigidbody* rb = endPointPart ? endPointPart->GetComponent<Rigidbody>() : nullptr) {
            rb->useGravity = true;
            rb->drag = 0.f;
            rb->angularDrag = 0.f;
            rb->AddForce(Vector3::down() * fallForce, ForceMode::Impulse);
        }
        if (endPointPart) {
            Destroy(endPointPart.get(), 2.f);
        } else {
            // A missing part is only reported; the item still pays its coin and leaves as usual.
            Debug::LogError("Collectable {}: end-point item without endPointPart",
                            gameObject()->name);
        }
        // Paid before the jump starts, so the coin leaves from where the item stood.
        PayOneCoin();
        Play(c->collectionParticle.get());
        SpawnSpider(0.5f);
        LevelFeedback::PlaySound(LevelFeedback::Clip::eatInsect);

        // The landing point is in the parent's space. Each draw gives y of at least 6 and a
        // negative z, so only the sideways direction varies in sign.
        Vector3 to{static_cast<float>(Random::Range(-2, 4)),
                   static_cast<float>(Random::Range(6, 11)),
                   static_cast<float>(Random::Range(-4, -1))};
        Tweens::DOLocalJump(transform(), to, 4.f, 1, 0.7f).OnComplete(this, [this] {
            // The item is hidden when the 0.7 s jump ends, not destroyed.
            gameObject()->SetActive(false);
        });
        Pop(model, "Pop");
        Pop(x1Point.get(), "Pop");
        Pop(x2Point.get(), "Pop");
        if (ParticleSystem* confetti = Conff.get()) {
            confetti->Play();
            Ref<ParticleSystem> ref(confetti);
            Tweens::DelayedCall(
                1.f,
                [ref] {
                    if (ParticleSystem* p = ref.get()) {
                        p->Stop();
                        // The confetti's object is destroyed after one second, so it can play for
                        // only one collection.
                        Destroy(p->gameObject());
                    }
                },
                false);
        }
        return;
    }

    // In a lizard scene an item above the insect's level does not end the run.
    if (isLizardScene) return;
    // The first item too big ends the run; the next one touched in the same moment must not
    // complete the level a second time.
    if (GameController::gameState == GameState::Complete) return;
    Pop(x1Point.get(), "Pop");
    Pop(x2Point.get(), "Pop");
    Play(c->hitOnHigerlevelParticle.get());
    GameController::changeGameState.Invoke(GameState::Complete);
    // The form is hidden after 0.4 s, which leaves the Hit animation started below time to be
    // seen.
    Ref<GameObject> form(model);
    Tweens::DelayedCall(
        0.4f,
        [form] {
            if (GameObject* f = form.get()) f->SetActive(false);
        },
        false);
    Pop(model, "Hit");
}

void Collectable::Describe(TypeBuilder<Collectable>& t) {
    t.Base<TriggerEffector>()
        .Field("collectionType", &Collectable::collectionType)
        .Field("level", &Collectable::level)
        .Field("levelCount", &Collectable::levelCount)
        .Field("levelNumberText", &Collectable::levelNumberText)
        .Field("levelText", &Collectable::levelText)
        .Field("x1Point", &Collectable::x1Point)
        .Field("x2Point", &Collectable::x2Point)
        .Field("Conff", &Collectable::Conff)
        .Field("spider", &Collectable::spider)
        .Field("isLizardScene", &Collectable::isLizardScene)
        .Field("antData", &Collectable::antData)
        .Field("endPointPart", &Collectable::endPointPart)
        .Field("fallForce", &Collectable::fallForce)
        .Field("meshRenderer", &Collectable::meshRenderer)
        .Field("playerDetection", &Collectable::playerDetection)
        .Field("canTake", &Collectable::canTake)
        .Field("characterController", &Collectable::characterController)
        .Field("catcherAnimation", &Collectable::catcherAnimation)
        .Method("GroundAction", &Collectable::GroundAction)
        .Method("EndPointAction", &Collectable::EndPointAction);
}

}  // namespace InteractSyetem
