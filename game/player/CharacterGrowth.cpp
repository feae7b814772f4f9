// The character controller's forms, stage label, body ripple and detection ring.

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/economy/GalaryManager.h"
#include "game/interaction/LookAtManager.h"
#include "game/player/CharacterController.h"

namespace CharacterController3 {

// currentLevel is set first because PlayerDetectionArea later sizes the ring from it. For a stage
// above kMaxStage the label and currentLevel still change, but ChangeCharacter returns early and
// the previous form stays.
void CharacterController::UpgardeLevelOfCharacter(int levelType) {
    currentLevel = levelType;
    ChangeCharacter(levelType);
    if (upGradeText) {
        // The label shows the stage every caller has just set, not the argument.
        int n = currentLevelCount;
        upGradeText->text = (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
    }
    SetSpecialItem(GalarySystem::GalaryManager::SpecialItemId());
}

void CharacterController::ChangeCharacter(int level) {
    if (level > kMaxStage) return;
    onCharacterUpdate.Invoke(level);
    // The loop has no break, so that each form of another stage gets hidden. When two entries
    // share the stage, both show and the later one supplies currentInsect; when none matches,
    // currentInsect keeps its former value.
    for (const InsectsData& entry : insects) {
        GameObject* model = entry.insect.get();
        if (entry.level != level) {
            if (model) model->SetActive(false);
            continue;
        }
        if (model) model->SetActive(true);
        currentInsect = model;
        currentInsectAnimator = entry.animator;
        if (!currentInsectAnimator && model) {
            currentInsectAnimator = model->GetComponentInChildren<::Animator>();
        }
        // A form swapped in during play has to be told to walk, as the trigger sent to the
        // previous form's animator doesn't carry over.
        if (inGamePlay && currentInsectAnimator) currentInsectAnimator->SetTrigger("Walk");
        if (transform()->childCount() > 0) {
            if (auto* spin = transform()->GetChild(0)->GetComponent<TweenAnimation>()) {
                spin->Restart("Rotate");
            }
        }
        UpdatePlayerCanvas(entry.canvusOffset);
    }
}

void CharacterController::UpdatePlayerCanvas(float val) {
    if (!canvasPlayer) return;
    Transform* t = canvasPlayer->transform();
    Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, val, p.z});
}

void CharacterController::TestCharacter() {
    currentLevelCount += 1;
    PlayerPrefs::SetInt(LevelKey(), currentLevelCount);
    ChangeCharacter(currentLevelCount);
}

// Picks the list by currentLevelCount, not currentLevel. A list of 20 bones yields the first 14,
// one of 5 yields those 5 and then nulls, and a stage outside the table yields nulls only, so
// callers must test each pointer.
CharacterController::Segments CharacterController::RippleSegments() const {
    Segments out{};
    if (currentLevelCount < 0 || currentLevelCount >= static_cast<int>(snakeBoneData.size())) {
        return out;
    }
    const auto& bones = snakeBoneData[static_cast<size_t>(currentLevelCount)]._snakeBones;
    size_t n = std::min(bones.size(), static_cast<size_t>(kRippleSegments));
    for (size_t k = 0; k < n; ++k)
        out[k] = bones[k] ? bones[k]->transform() : nullptr;
    return out;
}

void CharacterController::MakeSnakeBlobb() {
    // A second ripple over a running one would stack its relative steps on the first.
    if (isBoneAnimating) return;
    const Segments segments = RippleSegments();
    // The ripple ends on the last segment there is; a stage with none has no ripple at all,
    // and must not leave the flag set for good.
    int last = -1;
    for (int k = 0; k < static_cast<int>(segments.size()); ++k) {
        if (segments[static_cast<size_t>(k)]) last = k;
    }
    if (last < 0) return;
    isBoneAnimating = true;
    const float v = _snakeBonesValue;
    const float d = _snakeBonesDuration;
    for (int k = 0; k <= last; ++k) {
        Transform* t = segments[static_cast<size_t>(k)];
        if (!t) continue;
        // Even segments swell and odd ones shrink, in pairs 0.1 s apart: with a value of 0.15,
        // segment 4 grows by 0.15 and segment 5 shrinks by 0.15, both after 0.2 s, as k / 2 is
        // integer division.
        float step = k % 2 == 0 ? v : -v;
        Tween tw =
            Tweens::DOScale(t, step, d).SetRelative().SetDelay(static_cast<float>(k / 2) * 0.1f);
        if (k < last) {
            tw.OnComplete(this, [this, k] { Next_Bone_Work(k); });
        } else {
            tw.OnComplete(this, [this] {
                isBoneAnimating = false;
                NextBoneWork();
            });
        }
    }
}

void CharacterController::Next_Bone_Work(int k) {
    const Segments segments = RippleSegments();
    if (k < 0 || k >= static_cast<int>(segments.size())) return;
    Transform* t = segments[static_cast<size_t>(k)];
    if (!t) return;
    // Must mirror the sign rule in MakeSnakeBlobb, so that an even segment raised by 0.15 comes
    // back by -0.15.
    float undo = k % 2 == 0 ? -_snakeBonesValue : _snakeBonesValue;
    Tweens::DOScale(t, undo, _snakeBonesDuration).SetRelative();
}

void CharacterController::NextBoneWork() {
    for (Transform* t : RippleSegments()) {
        if (!t) continue;
        // Undo tweens still running would keep writing after the rest tween ends and leave a
        // segment off its rest scale; the rest tween alone decides where the ripple ends.
        Tweens::Kill(t);
        // The target is absolute, unlike the ripple's steps, so a segment reaches it from whatever
        // scale it was left at.
        Tweens::DOScale(t, _openWorldSnakeBonesValue, _openWorldSnakeBonesDuration);
    }
}

void CharacterController::PlayerDetectionArea() {
    if (!currentInsect) return;
    ParticleSystem* ring = currentInsect->GetComponentInChildren<ParticleSystem>();
    detectAreaParticleSystem = ring;
    if (!ring) return;
    ring->Play();
    // SetUpOpenWorldForm shrinks the ring holder to zero; under a zero parent the ring would stay
    // invisible at any scale of its own.
    if (Transform* holder = ring->transform()->parent()) holder->SetLocalScale(Vector3::one());
    // Stage 10 gives 0.7 + 0.18 = 0.88 per axis; from stage 25 on it stays at 1.15.
    float grow = 0.018f * static_cast<float>(std::min(currentLevel, kDetectionStageCap));
    Vector3 scale = Vector3{0.7f, 0.7f, 0.7f} + Vector3::one() * grow;
    ring->transform()->SetLocalScale(scale);
    if (InteractSyetem::LookAtManager* look = LookAtManager.get()) look->GetColliders(scale);
}

}  // namespace CharacterController3
