/*
 * Takes finishing runners from the trigger to the end of the race. A new runner gets the next spot
 * and jumps there with its mover off; Landed then strips its race components and counts it.
 * updateSetCount advances on arrival and updateCompleteCount on landing, so they differ while
 * runners are in the air. The landing that brings the second count to kLandingsToWin starts
 * CompleteRoutine, which raises CompleteRace, so at least three spots must be set.
 */
#include "game/race/PlayerUpdateText.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SoundManager.h"
#include "game/race/AIUpdateText.h"
#include "game/race/CheckText.h"
#include "game/race/PathFollower1.h"
#include "game/race/RaceGameController.h"
#include "game/race/RacePlayer.h"
#include "game/race/RacePlayerControler.h"
#include "game/race/ThirdPersonUserControl.h"

void PlayerUpdateText::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("RacePlayer")) return;
    Time::timeScale = 1.f;  // the rewarded power's speed-up ends at the finish
    GameObject* runner = other.gameObject();
    if (RacePlayer::Above(runner)) {
        if (AIUpdateText* tracker = AIUpdateText::Instance.get()) {
            if (GameObject* cam = tracker->playerCamera.get()) cam->SetActive(false);
            if (GameObject* cam = tracker->stageCamera.get()) cam->SetActive(true);
        }
    }
    // A runner that enters again must not take a second spot. The time scale and cameras above are
    // set before this check, but to the same values as the first time.
    for (const Ref<GameObject>& seen : triggeredObjects) {
        if (seen.get() == runner) return;
    }
    triggeredObjects.emplace_back(runner);

    if (updateSetCount < static_cast<int>(targetPositions.size())) {
        // A spot is used up even when its reference is unset: with spots A, unset, C the second
        // runner is not moved and the third goes to C.
        Transform* spot = targetPositions[static_cast<size_t>(updateSetCount)].get();
        ++updateSetCount;
        if (spot) {
            // The runner or the podium may be destroyed during the jump, so the callback holds
            // references and resolves them on landing.
            Ref<GameObject> landed(runner);
            Ref<PlayerUpdateText> self(this);
            // The runner's mover would pull it back onto its path during the jump.
            if (auto* mover = runner->GetComponentInParent<PathFollower1>())
                mover->SetEnabled(false);
            Tweens::DOJump(runner->transform(), spot->position(), kJumpHeight, 1, kJumpSeconds)
                .SetEase(Ease::Linear)
                .OnComplete(this, [self, landed] {
                    if (PlayerUpdateText* podium = self.get()) podium->Landed(landed.get());
                });
        }
    }
    if (updateCompleteCount == 0) {
        DropFlag(0);
        StartCoroutine(ParticleRoutine());
    }
}

Routine PlayerUpdateText::ParticleRoutine() {
    co_await WaitForSeconds{kParticleDelay};
    if (ParticleSystem* p = raceCompleteParticle.get()) p->Play();
}

// Only the height changes; x and z stay as laid out. An index past the list or an unset flag is
// skipped, so a podium may have fewer flags.
void PlayerUpdateText::DropFlag(size_t index) {
    if (index >= endingFlag.size()) return;
    Transform* flag = endingFlag[index].get();
    if (!flag) return;
    Vector3 down = flag->localPosition();
    down.y = 0.f;
    Tweens::DOLocalMove(flag, down, kFlagDropSeconds).SetEase(Ease::OutBounce);
}

void PlayerUpdateText::Landed(GameObject* runner) {
    // The count is read before it is raised: the first landing drops flag 2, the second flag 1.
    // Flag 0 is dropped on arrival.
    DropFlag(updateCompleteCount == 1 ? 1 : 2);
    ++updateCompleteCount;
    // A runner destroyed in flight has already been counted, so the race can still end.
    if (runner) {
        if (auto* anim = runner->GetComponentInChildren<Animator>();
            anim && anim->HasParameter("Idle"))
            anim->SetTrigger("Idle");
        if (auto* label = runner->GetComponentInChildren<CheckText>())
            label->gameObject()->SetActive(false);
        Tweens::DORotate(runner->transform(), Vector3(0.f, 180.f, 0.f), kTurnSeconds);
        // The runner leaves the race and stays on its spot.
        if (auto* mover = runner->GetComponentInParent<PathFollower1>()) Destroy(mover);
        if (auto* body = runner->GetComponentInParent<Rigidbody>()) Destroy(body);
        if (auto* input = runner->GetComponentInParent<ThirdPersonUserControl>()) Destroy(input);
        if (auto* steering = runner->GetComponentInParent<RacePlayerControler>()) Destroy(steering);
    }
    // Tests for equality, so that a fourth landing does not start the ending again.
    if (updateCompleteCount == kLandingsToWin) StartCoroutine(CompleteRoutine());
}

Routine PlayerUpdateText::CompleteRoutine() {
    co_await WaitForSeconds{kSoundDelay};
    if (SoundManager* sound = SoundManager::Instance.get())
        sound->PlayOneShot(sound->raceCompleteSound, 1.f);
    // Waits out the rest of the delay: 1.5 - 0.25 = 1.25 seconds after the sound, 1.5 after the
    // third landing.
    co_await WaitForSeconds{kCompleteDelay - kSoundDelay};
    RaceGameController::changeGameStateRace.Invoke(GameStateRace::CompleteRace);
}

void PlayerUpdateText::Describe(TypeBuilder<PlayerUpdateText>& t) {
    t.Field("targetPositions", &PlayerUpdateText::targetPositions)
        .Field("endingFlag", &PlayerUpdateText::endingFlag)
        .Field("raceCompleteParticle", &PlayerUpdateText::raceCompleteParticle)
        .Field("updateSetCount", &PlayerUpdateText::updateSetCount)
        .Field("updateCompleteCount", &PlayerUpdateText::updateCompleteCount)
        .Field("triggeredObjects", &PlayerUpdateText::triggeredObjects);
}
