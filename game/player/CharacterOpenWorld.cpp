// The character controller's open world: the free-play area placed at start, the timed
// switch-over from the track (portal walk, fade, castle cut scene the first time, arrival), and
// the set-up of the form for roaming.

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/Joystick.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/SoundManager.h"
#include "game/flow/UIManager.h"
#include "game/interaction/Fight.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/player/CharacterController.h"
#include "game/player/FindFreePlay.h"
#include "game/player/InsectController.h"
#include "game/player/InsectIdManager.h"

namespace CharacterController3 {

namespace {
// Skips an empty reference, so the timed steps below carry on when an object isn't assigned.
void OpenWorldSetActive(const Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void OpenWorldSetBlend(float seconds) {
    Camera* cam = Camera::main();
    if (auto* brain = cam ? cam->GetComponent<CameraBrain>() : nullptr) {
        brain->defaultBlend = seconds;
    }
}
}  // namespace

int CharacterController::OpenWorldJoyStickTutorial() {
    return PlayerPrefs::GetInt(_OpenWorldJoyStickTutorial, 0);
}

// Has to run before OpenWorldScenario for the castle to take part: cutSceneCasle is found inside
// the copy made here, and the two asset methods hide it later.
void CharacterController::InstantiateFreeplay() {
    if (!freePlayEnv) return;
    GameObject* env = Instantiate(freePlayEnv, freePlaySpawnPoint.get());
    if (!env) return;
    // The local pose is cleared so that the copy sits exactly on the spawn point, whatever pose
    // its template was saved with.
    env->transform()->SetLocalPosition(Vector3::zero());
    env->transform()->SetLocalRotation(Quaternion::identity());
    auto* marker = env->GetComponentInChildren<FindFreePlay>(true);
    cutSceneCasle = Ref<GameObject>(marker ? marker->gameObject() : nullptr);
    OpenWorldSetActive(cutSceneCasle, true);
}

// Starts a chain in which each stage launches the next: the portal walk takes 2 s, OnPortalWalked
// then holds the fade for 0.3 s, and OpenWorldArrival runs about 2.3 s after this call.
void CharacterController::OpenWorldScenario() {
    if (UIManager* ui = UIManager::instance.get()) OpenWorldSetActive(ui->competePanel, false);
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (LevelManager* levels = refs->levelManager.get()) {
            OpenWorldSetActive(levels->currentLevel.levelData, false);
        }
    }
    if (openWorldBackButton) openWorldBackButton->gameObject()->SetActive(true);
    OpenWorldSetActive(currentInsect, true);
    if (currentInsectAnimator) currentInsectAnimator->SetTrigger("Walk");

    if (InteractSyetem::Fight* fight = InteractSyetem::Fight::Instance.get()) {
        OpenWorldSetActive(fight->endPointCharacter, false);
        OpenWorldSetActive(fight->RemainendPointCharacter, false);
    }

    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayOneShot(sound->portalOpenSound, 1.f);
    }
    if (portalParticles) {
        Transform* at = portalParticleSpawnPoint.get();
        portal1 = Ref<GameObject>(Instantiate(portalParticles,
                                              at ? at->position() : transform()->position(),
                                              at ? at->rotation() : Quaternion::identity()));
    }

    // The goal is fixed when the tween is made: from z = 10 the insect walks to z = 13 at an even
    // 1.5 units per second.
    Transform* self = transform();
    Tweens::DOMove(self, self->position() + Vector3{0.f, 0.f, 3.f}, 2.f)
        .SetEase(Ease::Linear)
        .OnComplete(this, [this] { OnPortalWalked(); });
}

void CharacterController::OnPortalWalked() {
    OpenWorldSetActive(portal1, false);
    // The call is made by name, so this string has to change together with the method's name.
    Invoke("DestroyPortalPartoicle", 1.f);
    if (insectController) insectController->SetEnabled(true);
    OpenWorldSetActive(openWorldFadePanel, true);
    // Both groups stay off until one of the asset methods turns them on again, at once or after
    // the cut scene.
    OpenWorldSetActive(openWorldCharacters, false);
    OpenWorldSetActive(offAllAi, false);
    // With no blend time the camera change below is a cut, hidden behind the fade panel.
    OpenWorldSetBlend(0.f);
    if (CasleCutScene() == 0 && casleCamera) casleCamera->gameObject()->SetActive(true);
    // SetLink ties the delayed call to this controller, whose pointer the lambda holds; the other
    // delayed calls that follow do the same.
    Tweens::DelayedCall(
        0.3f,
        [this] {
            OpenWorldSetActive(openWorldFadePanel, false);
            OpenWorldArrival();
        },
        false)
        .SetLink(this);
}

void CharacterController::OpenWorldArrival() {
    // Set before the castle camera goes off at 1.7 s, so that the move back to the roaming view
    // takes 2 s instead of cutting. The delays in this method all count from arrival.
    OpenWorldSetBlend(2.f);
    Tweens::DelayedCall(
        1.7f,
        [this] {
            if (casleCamera) casleCamera->gameObject()->SetActive(false);
        },
        false)
        .SetLink(this);
    Tweens::DelayedCall(
        8.f, [] { OpenWorldSetBlend(1.f); }, false)
        .SetLink(this);

    if (OpenWorldJoyStickTutorial() == 0) {
        Tweens::DelayedCall(
            3.5f,
            [] {
                if (UIManager* ui = UIManager::instance.get()) {
                    OpenWorldSetActive(ui->homeOpenWorldPanel, true);
                }
            },
            false)
            .SetLink(this);
        // Stored at once, not when the panel opens 3.5 s later, so a second arrival within that
        // time doesn't queue the panel again.
        PlayerPrefs::SetInt(_OpenWorldJoyStickTutorial, 1);
    }

    // The flag still reads as it did in OnPortalWalked, because the first visit stores it only 3.5
    // s after this point; both checks therefore pick the same branch.
    if (CasleCutScene() == 0) {
        FirstTime_Freeplay_Assets();
    } else {
        OtherTime_Freeplay_Assets();
    }

    if (InsectIdManager* ids = InsectIdManager::instance) ids->SetNumber();
    OpenWorldSetActive(arrow, true);

    if (cameraRigAnimator) cameraRigAnimator->SetEnabled(false);
    OpenWorldSetActive(cameraRigObject, false);
    if (virtualCameraOpenWorld) virtualCameraOpenWorld->transform()->SetAsFirstSibling();

    if (insectJoystick) insectJoystick->gameObject()->SetActive(true);
    OpenWorldSetActive(openWorldEnv, true);
    OpenWorldSetActive(endPoint, false);

    // The walk tween has finished by now, so it can't overwrite this jump.
    if (openWorldInsectSpawnPos) transform()->SetPosition(openWorldInsectSpawnPos->position());

    SetUpOpenWorldForm(2.f);
    openWorldCheck = true;
    OpenWorldSetActive(canvasPlayer, true);
}

// Works on whatever currentInsect is at the time of the call. The scale and the chasers' targets
// belong to that one model, so a new form needs another call.
void CharacterController::SetUpOpenWorldForm(float ringDelay) {
    if (GameObject* form = currentInsect.get()) {
        Tweens::DOScale(form->transform(), Vector3{1.7f, 1.7f, 1.7f}, 0.01f);
        // The ring holder: the form's second child's first child.
        Transform* ft = form->transform();
        // The child counts are tested before each GetChild, since a form may lack this branch; it
        // then simply has no holder to reset.
        if (ft->childCount() > 1 && ft->GetChild(1)->childCount() > 0) {
            Transform* holder = ft->GetChild(1)->GetChild(0);
            holder->gameObject()->SetActive(true);
            // Zero scale keeps the ring out of sight until PlayerDetectionArea sets its holder
            // back to one, after ringDelay or straight away when the delay is zero.
            holder->SetLocalScale(Vector3::zero());
        }
        if (ringDelay > 0.f) {
            Tweens::DelayedCall(
                ringDelay, [this] { PlayerDetectionArea(); }, false)
                .SetLink(this);
        } else {
            PlayerDetectionArea();
        }
    }
    if (GameObject* label = canvasPlayer.get()) {
        Transform* t = label->transform();
        Tweens::DOScale(t, Vector3{-0.02f, -0.02f, -0.02f}, 0.0001f);
        for (const InsectsData& entry : insects) {
            const float height = entry.canvusOffset + 2.f;
            Tween::To(
                t, [t] { return t->position().y; },
                [t](float y) {
                    // The position is read afresh at each step, so only the height is driven and
                    // sideways movement during the tween is kept.
                    Vector3 p = t->position();
                    t->SetPosition({p.x, y, p.z});
                },
                height, 0.01f);
        }
    }
    if (GameObject* hunters = insect.get()) {
        // Without a current form this is empty, and the chasers lose their target instead of
        // keeping the old one.
        Ref<Transform> form(currentInsect ? currentInsect->transform() : nullptr);
        for (auto* chase : hunters->GetComponentsInChildren<InteractSyetem::MoveTowardPlayer>(true))
            chase->target = form;
    }
}

void CharacterController::FirstTime_Freeplay_Assets() {
    Tweens::DelayedCall(
        3.5f, [this] { OpenWorldSetActive(offAllAi, true); }, false)
        .SetLink(this);
    Tweens::DelayedCall(
        3.5f, [this] { OpenWorldSetActive(openWorldCharacters, true); }, false)
        .SetLink(this);
    Tweens::DelayedCall(
        3.f, [this] { OpenWorldSetActive(cutSceneCasle, false); }, false)
        .SetLink(this);
    // Stored last, so that a visit broken off by the controller's destruction before 3.5 s leaves
    // the flag at 0 and the cut scene plays again next time.
    Tweens::DelayedCall(
        3.5f, [] { SetCasleCutScene(1); }, false)
        .SetLink(this);
}

// Reaches the same end state as the first visit without the waits, as there is no cut scene to sit
// through.
void CharacterController::OtherTime_Freeplay_Assets() {
    OpenWorldSetActive(offAllAi, true);
    OpenWorldSetActive(openWorldCharacters, true);
    OpenWorldSetActive(cutSceneCasle, false);
}

void CharacterController::DestroyPortalPartoicle() {
    // portal1 is empty when no portal template was set.
    if (portal1) Destroy(portal1.get());
}

// ---- Offer panels: the insect stands while one is open -----------------------------------

void CharacterController::FreezeOpenWorldInsect(float delay, GameObject* panel) {
    // The panel is judged when the delay ends, not now. A null panel therefore never freezes the
    // insect.
    Ref<GameObject> offer(panel);
    Tweens::DelayedCall(
        delay,
        [this, offer] {
            // Answered before the freeze came: the insect is already free to go.
            if (!offer || !offer->activeInHierarchy()) return;
            if (insectJoystick) insectJoystick->gameObject()->SetActive(false);
            if (InsectController* mover = insectController.get()) {
                mover->isMoving = false;
                mover->insectMoveSpeed = 0.f;
            }
        },
        false)
        .SetLink(this);
}

// Doesn't cancel a pending freeze: that one is stopped only by its own panel check, so the panel
// must be closed before the delay runs out. The speed returns to a fixed 8, not to the value it
// had before the freeze.
void CharacterController::ReleaseOpenWorldInsect() {
    if (InsectController* mover = insectController.get()) mover->insectMoveSpeed = 8.f;
    if (insectJoystick) insectJoystick->gameObject()->SetActive(true);
}

}  // namespace CharacterController3
