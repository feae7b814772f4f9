/*
 * Keeps the area's flags in a list and plays the short scene after a catch. Awake fills the list,
 * and a flag's position in it is the id that FlagID uses for its save key. DisableFlag freezes
 * chasers and player, points the cutscene camera at a flag, then leaves three delayed calls to
 * recolour the flag, return control and release the chasers.
 */
#include "game/interaction/FlagIdManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/interaction/FlagID.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"
#include "game/player/InsectController.h"

namespace InteractSyetem {

using CharacterController3::CharacterController;

void FlagIdManager::Awake() {
    Instance = Ref<FlagIdManager>(this);
    ids.clear();
    // The order of this search defines the ids, so adding or reordering flags under the manager
    // changes which saved entry each flag reads.
    for (FlagID* flag : GetComponentsInChildren<FlagID>(true))
        ids.emplace_back(flag);
}

// Gives -1 for a null or unlisted flag, which DisFlag then rejects as out of range.
int FlagIdManager::ReturnID(const FlagID* insectID) const {
    int found = -1;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (insectID && ids[i].get() == insectID) found = static_cast<int>(i);
    }
    return found;
}

Transform* FlagIdManager::DisFlag(int flag) {
    // Valid ids run from 0 to size - 1: with five flags, 4 is accepted while 5 and -1 give null. A
    // listed flag that no longer exists is treated the same way, and flagTransform is emptied so
    // it never keeps an older target.
    if (flag < 0 || flag >= static_cast<int>(ids.size()) || !ids[static_cast<size_t>(flag)]) {
        flagTransform = {};
        return nullptr;
    }
    Transform* t = ids[static_cast<size_t>(flag)]->transform();
    flagTransform = Ref<Transform>(t);
    return t;
}

CharacterController* FlagIdManager::Controller() const {
    return LevelFeedback::Player();
}

void FlagIdManager::SetChasersEnabled(bool enabled) const {
    CharacterController* c = Controller();
    if (!c) return;
    // Entries may have been destroyed since they were listed, so each Ref is checked before use.
    for (const Ref<Component>& chaser : c->moveScript) {
        if (chaser) chaser->SetEnabled(enabled);
    }
}

void FlagIdManager::EnableMoveScrpt() {
    SetChasersEnabled(true);
}

void FlagIdManager::DisableFlag(int flag) {
    CharacterController* c = Controller();
    if (!c) return;
    SetChasersEnabled(false);
    if (VirtualCamera* cam = c->cutSceneCamera.get()) {
        Transform* at = DisFlag(c->id);
        cam->follow = Ref<Transform>(at);
        cam->lookAt = Ref<Transform>(at);
        cam->gameObject()->SetActive(true);
    }
    if (c->insectController) c->insectController->SetEnabled(false);

    // The delayed calls hold the player as a Ref, not a raw pointer, because it may be destroyed
    // before they fire.
    Ref<CharacterController> player(c);
    // UpdateMat reads the saved state when this fires, so the catch must be stored within these
    // 1.5 seconds for the flag to change. A bad id skips the recolour, but the sound and particles
    // still play.
    Tweens::DelayedCall(
        1.5f,
        [this, flag, player] {
            if (flag >= 0 && flag < static_cast<int>(ids.size()) &&
                ids[static_cast<size_t>(flag)]) {
                ids[static_cast<size_t>(flag)]->UpdateMat();
            }
            LevelFeedback::PlaySound(LevelFeedback::Clip::areaWinSound);
            CharacterController* p = player.get();
            if (p && p->areaWinParticle) {
                Transform* at = p->areaWinParticleSpawnPoint.get();
                // Without a spawn point the effect appears at the player, unrotated.
                ParticleSystem* fx = Instantiate(p->areaWinParticle.get(),
                                                 at ? at->position() : p->transform()->position(),
                                                 at ? at->rotation() : Quaternion::identity());
                if (fx) fx->Play();
            }
        },
        false)
        .SetLink(this);
    // The camera goes off and the insect's controller comes back together, 1.5 seconds after the
    // flag changed.
    Tweens::DelayedCall(
        3.f,
        [player] {
            CharacterController* p = player.get();
            if (!p) return;
            if (p->cutSceneCamera) p->cutSceneCamera->gameObject()->SetActive(false);
            if (p->insectController) p->insectController->SetEnabled(true);
        },
        false)
        .SetLink(this);
    // Chasers resume at 4 seconds, one second after the player regains control, which gives a
    // short head start.
    Tweens::DelayedCall(
        4.f, [this] { EnableMoveScrpt(); }, false)
        .SetLink(this);
}

void FlagIdManager::Describe(TypeBuilder<FlagIdManager>& t) {
    t.Field("ids", &FlagIdManager::ids)
        .Field("flagTransform", &FlagIdManager::flagTransform)
        .Field("particle", &FlagIdManager::particle)
        .Method("EnableMoveScrpt", &FlagIdManager::EnableMoveScrpt);
}

}  // namespace InteractSyetem
