/*
 * Turns a tap into a short-lived projectile. DoUpdate gates the tap on control, and Shoot copies
 * the template, places it at the insect, arcs it to the boss and schedules its removal.
 */
#include "game/player/FightBehaviour.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/flow/SoundManager.h"
#include "game/flow/Vibration.h"
#include "game/player/GameDevBehaviour.h"

namespace CharacterController3 {

void FightBehaviour::DoUpdate() {
    if (CanControl() && Input::GetMouseButtonDown(0)) Shoot();
}

void FightBehaviour::Shoot() {
    // Feedback comes before the checks, so a tap with no owner or projectile still buzzes and
    // sounds.
    Vibration::VibrateNope();
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(sound->shoot, 1.f);
    ZareVizEvado::GameDevBehaviour* o = owner();
    if (!o || !prefeb) return;
    ::Animator* anim = o->Animator();
    Vector3 from = (anim ? anim->transform() : o->transform())->position();
    // The template's own rotation: a copy made without a pose keeps it, then is placed.
    GameObject* shot = Instantiate(prefeb);
    if (!shot) return;
    shot->transform()->SetPosition(from);
    if (targetBoss) {
        Tweens::DOJump(shot->transform(), targetBoss->position(), kShotJumpPower, 1, kShotSeconds);
    }
    // The delay equals the jump's duration, so the copy goes as the arc ends.
    Destroy(shot, kShotSeconds);
}

void FightBehaviour::Describe(TypeBuilder<FightBehaviour>& t) {
    t.Base<CharacterBehaviour>().Field("prefeb", &FightBehaviour::prefeb);
}

}  // namespace CharacterController3
