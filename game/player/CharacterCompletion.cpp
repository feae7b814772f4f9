// The character controller's eating bar, stage checks, deaths, larva ring, revive and rewards.

#include <cmath>
#include <numbers>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Routine.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "game/ads/AdController.h"
#include "game/analytics/FirebaseConnection.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "game/flow/UIManager.h"
#include "game/interaction/Lawra.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "game/player/InsectController.h"
#include "game/player/UpgradeCharOpenWorld.h"
#include "game/utils/FunctionTimer.h"

namespace CharacterController3 {

using MergeSystem::FunctionTimer;

namespace {
// Accepts null, so an unassigned particle needs no check by the caller; it plays particles, not
// audio.
void PlayCompletionSound(ParticleSystem* p) {
    if (p) p->Play();
}

void RequestState(GameState state) {
    GameController::changeGameState.Invoke(state);
}

}  // namespace

// ---- Eating bar ------------------------------------------------------------------------------

Image* CharacterController::ProgressionBar() const {
    UIManager* ui = UIManager::instance.get();
    return ui ? ui->progressionBar.get() : nullptr;
}

// The level type is ignored; the value is a signed share of the bar, so -0.1 takes a tenth away.
void CharacterController::CurrentPorgression(int /*levelType*/, float value) {
    UpdateBar(value);
}

// Tweens the fill to a clamped goal and judges the stage only when the tween ends. From 0.95 a
// gain of 0.1 aims at 1, not 1.05. Without a bar there is no stage check, though the rotation
// still restarts.
void CharacterController::UpdateBar(float value) {
    if (Image* bar = ProgressionBar()) {
        float to = Mathf::Clamp01(bar->fillAmount() + value);
        Tween::To(
            bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, to,
            kBarTweenTime)
            .OnComplete(this, [this] { OnCompleteCheckProgression(); });
    }
    if (barSprite) barSprite->Restart("Rotate");
}

// Does nothing while the fill is between the two ends. At stage 3 a full bar leads to stage 4 with
// the bar at 0, and an empty one to stage 2 with the bar at kBarAfterLoss. At stage 1 an empty bar
// means death, and at stage 0 it matters only while both open-world flags are set.
void CharacterController::OnCompleteCheckProgression() {
    Image* bar = ProgressionBar();
    if (!bar) return;
    const float f = bar->fillAmount();
    const int n = currentLevelCount;
    if (f >= 1.f) {
        // The last form has nowhere to go: the bar starts over and the stage stays.
        const int next = std::min(n + 1, kMaxStage);
        blobCount = 0;
        currentLevelCount = currentLevel = next;
        UpgardeLevelOfCharacter(next);
        bar->SetFillAmount(0.f);
    } else if (f <= 0.f && n >= 2) {
        currentLevelCount = currentLevel = n - 1;
        UpgardeLevelOfCharacter(n - 1);
        bar->SetFillAmount(kBarAfterLoss);
    } else if (f <= 0.f && n == 1) {
        currentLevelCount = 0;
        TrackDeath();
    } else if (f <= 0.f && n == 0 && checkOpenWorldCompleteState && openWorldCheck) {
        OpenWorldEnd();
    }
}

// Chains three tweens through their completions, 0.15 s of shaking, 0.3 s of turning and 0.35 s of
// shrinking, so the form vanishes about 0.8 s after the Fail request. The request comes first and
// so goes out even when there is no form to animate.
void CharacterController::TrackDeath() {
    RequestState(GameState::Fail);
    if (virtualCamera) virtualCamera->SetEnabled(false);
    GameObject* form = currentInsect.get();
    if (!form) return;
    Transform* t = form->transform();
    Tweens::DOShakeRotation(t, 0.15f, Vector3{300.f, 300.f, 300.f}, 10, 90.f, true)
        .SetEase(Ease::Linear)
        .OnComplete(this, [this, t] {
            Tweens::DORotate(t, {0.f, 180.f, 0.f}, 0.3f).OnComplete(this, [this, t] {
                Tweens::DOScale(t, Vector3::zero(), 0.35f).OnComplete(this, [this, t] {
                    Tweens::DOLocalRotate(t, Vector3::zero(), 0.001f);
                    PlayCompletionSound(deathParticle.get());
                    PlayCompletionSound(hitOnHigerlevelParticle.get());
                    t->gameObject()->SetActive(false);
                });
            });
        });
}

void CharacterController::OpenWorldEnd() {
    if (insectJoystick) insectJoystick->gameObject()->SetActive(false);
    if (insectController) insectController->SetEnabled(false);
    RequestState(GameState::CompleteOpenWorld);
    if (virtualCamera) virtualCamera->SetEnabled(false);
    InteractSyetem::LevelFeedback::PlaySound(InteractSyetem::LevelFeedback::Clip::bombHitClip);
    if (GameObject* form = currentInsect.get()) {
        Tweens::DOLocalRotate(form->transform(), Vector3::zero(), 0.001f);
        PlayCompletionSound(deathParticle.get());
        PlayCompletionSound(hitOnHigerlevelParticle.get());
        form->SetActive(false);
    }
    // Both flags gate the stage 0 branch of OnCompleteCheckProgression; clearing them keeps a
    // later empty bar from ending the open world a second time.
    openWorldCheck = false;
    checkOpenWorldCompleteState = false;
}

// ---- Larva ring ------------------------------------------------------------------------------

void CharacterController::GenrateLarwa(int amount, Transform* target) {
    totalLarwa = amount;
    CreateEnemiesAroundPoint(amount, transform()->position(), kLarvaRingRadius, target);
}

namespace {
// Spawns a larva every 0.05 s and then announces the fight: 20 larvae take about 1 s, and onFight
// follows 0.5 s later. With num at 0 the loop, and so the division by num, is never entered, yet
// the fight still starts. The target is held as a Ref because the coroutine spans many frames.
Routine SpawnRing(CharacterController* self, int num, Vector3 point, float radius,
                  Ref<Transform> target) {
    for (int i = 0; i < num; ++i) {
        co_await WaitForSeconds{0.05f};
        // Splits the circle evenly: with num 4 the larvae stand at 0, 90, 180 and 270 degrees,
        // starting on the +x side.
        float angle =
            2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(num);
        Vector3 origin = self->transform()->position();
        GameObject* larva = self->larwaPrefeb
                                ? Instantiate(self->larwaPrefeb, origin, Quaternion::identity())
                                : nullptr;
        if (!larva) continue;  // no template: the ring is empty but the fight still starts
        Transform* lt = larva->transform();
        Vector3 look = point - origin;
        // While the controller still stands on the ring's centre the direction has zero length and
        // defines no rotation, so the larva keeps the identity one.
        if (Vector3::Distance(look, Vector3::zero()) > 1e-4f)
            lt->SetRotation(Quaternion::LookRotation(look));
        lt->SetLocalScale(Vector3::zero());
        lt->SetPosition(
            {point.x + std::cos(angle) * radius, point.y, point.z + std::sin(angle) * radius});
        // The larva may be gone before its 0.3 s pop-up ends, hence the Ref; it gets its physics
        // setup and its leave to move only then.
        Ref<GameObject> ref(larva);
        Tweens::DOScale(lt, 1.f, 0.3f).SetEase(Ease::OutBounce).OnComplete([ref, target] {
            GameObject* l = ref.get();
            if (!l) return;
            auto* rb = l->GetComponent<Rigidbody>();
            if (!rb) rb = l->AddComponent<Rigidbody>();
            rb->constraints |= RigidbodyConstraints::FreezeRotation;
            // The larva creeps by its position; gravity on a body with no ground under it
            // would pull it away from the ring.
            rb->useGravity = false;
            if (auto* larva = l->GetComponent<InteractSyetem::Lawra>()) {
                larva->canMove = true;
                larva->target = target;
            }
        });
    }
    FunctionTimer::Create([] { CharacterController::onFight.Invoke(true); }, 0.5f);
}
}  // namespace

void CharacterController::CreateEnemiesAroundPoint(int num, Vector3 point, float radius,
                                                   Transform* target) {
    if (transform()->childCount() > 0) {
        Transform* first = transform()->GetChild(0);
        Tweens::DORotate(first, {0.f, -23.f, 0.f}, 1.f);
        Tweens::DOScale(first, Vector3{0.5f, 0.5f, 0.5f}, 0.5f).SetRelative();
    }
    StartCoroutine(SpawnRing(this, num, point, radius, Ref<Transform>(target)));
}

// ---- Revive ----------------------------------------------------------------------------------

namespace {
// Does not wait for the ad. The reward callback does the work later, so it first checks that the
// controller still exists. The co_return is what makes this function a coroutine.
Routine AskForRevive(CharacterController* self) {
    if (AdController::instance) {
        AdController::instance->ShowRewarded([ref = Ref<CharacterController>(self)] {
            if (CharacterController* c = ref.get()) c->ReviveCharacter();
        });
    }
    co_return;
}
}  // namespace

void CharacterController::Revive() {
    StartCoroutine(AskForRevive(this));
}

// Undoes what TrackDeath left behind: the camera comes back on and the hidden, shrunken form is
// shown and scaled up. The insect moves 5 units on in z, so 12 becomes 17, with x set to -0.6 and
// the height kept. Control and path motion wait for ReviveCountdownDone.
void CharacterController::ReviveCharacter() {
    RequestState(GameState::Revive);
    if (virtualCamera) virtualCamera->SetEnabled(true);
    Transform* self = transform();
    Vector3 p = self->localPosition();
    self->SetLocalPosition({-0.6f, p.y, p.z + 5.f});
    if (GameObject* form = currentInsect.get()) {
        form->SetActive(true);
        Tweens::DOScale(self, 1.f, 0.01f);
        Transform* ft = form->transform();
        Tweens::DOScale(ft, 0.f, 0.01f);
        Tweens::DOScale(ft, Vector3::one(), 1.f).SetRelative().SetEase(Ease::OutBounce);
    }
    Image* ring = reviveFiller.get();
    if (ring && ring->transform()->parent())
        ring->transform()->parent()->gameObject()->SetActive(true);
    FunctionTimer::Create(WhileAlive(this, &CharacterController::ReviveCountdownDone), ring,
                          kReviveCountdown, "Revive", true, false);
    if (FirebaseConnection* analytics = FirebaseConnection::instance.get()) {
        analytics->Check_RewardedAdsOn_ReviveChar();
    }
}

// Gives movement back to behaviour 0 when the countdown has run out. Resume pairs with the Pause
// in GameStop; the collider and body follow kRevivePhysicsDelay later.
void CharacterController::ReviveCountdownDone() {
    if (pathFollower) pathFollower->Resume();
    if (CharacterBehaviour* b = BehaviourAt(0)) b->SetCanControl(true);
    if (currentInsectAnimator) currentInsectAnimator->SetTrigger("Walk");
    if (Image* ring = reviveFiller.get()) {
        if (Transform* holder = ring->transform()->parent()) holder->gameObject()->SetActive(false);
    }
    FunctionTimer::Create(WhileAlive(this, &CharacterController::RestorePhysics),
                          kRevivePhysicsDelay);
}

// Returns the body to the kinematic setting noted in Awake instead of a fixed value, so a body
// authored as kinematic stays so.
void CharacterController::RestorePhysics() {
    if (auto* own = GetComponent<::Collider>()) own->SetEnabled(true);
    if (m_Rigidbody) m_Rigidbody->isKinematic = authoredKinematic_;
}

// ---- Rewards ---------------------------------------------------------------------------------

void CharacterController::DoubleReward() {
    if (!AdController::instance) return;
    AdController::instance->ShowRewarded(
        WhileAlive(this, &CharacterController::OpenWorldDoubleReward));
}

// The stored total is doubled first and then paid out, so 40 becomes 80 and 80 coins are added.
// The scene change waits 1 s, longer than the slowest 0.75 s cash flight.
void CharacterController::OpenWorldDoubleReward() {
    AnimateCash();
    totallCollection = 2 * totallCollection;
    if (CoinsManager* coins = CoinsManager::Instance.get()) coins->AddCoins(totallCollection);
    Tweens::DelayedCall(1.f, [this] { SceneLoad(); }).SetLink(this);
}

// Every assigned image is shown, but just the first four fly, one for each duration in kFlight;
// the growing times make them land one after another. Without a target they stay visible where
// they are.
void CharacterController::AnimateCash() {
    static constexpr float kFlight[] = {0.15f, 0.35f, 0.65f, 0.75f};
    for (const Ref<Image>& image : AnimateCashOnVRewardedVideo) {
        if (image) image->gameObject()->SetActive(true);
    }
    if (!target) return;
    for (size_t i = 0; i < 4 && i < AnimateCashOnVRewardedVideo.size(); ++i) {
        Image* image = AnimateCashOnVRewardedVideo[i].get();
        if (!image) continue;
        Transform* t = image->transform();
        Tweens::DOMove(t, target->position(), kFlight[i])
            .SetEase(Ease::OutBounce)
            .SetUpdate(true)
            .OnComplete(this, [this, t] {
                t->gameObject()->SetActive(false);
                if (cashInitialPos) t->SetPosition(cashInitialPos->position());
            });
    }
}

// The upgrade is carried out by the offer's own component, so the callback is tied to that
// component's lifetime and not to the controller's.
void CharacterController::RewardedYesClick() {
    if (!AdController::instance) return;
    GameObject* offer = panelsToDeactivate.get();
    auto* upgrade = offer ? offer->GetComponent<UpgradeCharOpenWorld>() : nullptr;
    if (upgrade) {
        AdController::instance->ShowRewarded(
            WhileAlive(upgrade, &UpgradeCharOpenWorld::UpgradeCharacterOpenWorld));
    }
}

// The insect is released even when the offer panel is missing, so refusing does not depend on the
// panel.
void CharacterController::RewardedNoClick() {
    GameObject* offer = panelsToDeactivate.get();
    if (auto* upgrade = offer ? offer->GetComponent<UpgradeCharOpenWorld>() : nullptr) {
        upgrade->HideOffer();
    }
    ReleaseOpenWorldInsect();
}

}  // namespace CharacterController3
