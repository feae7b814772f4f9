/*
 * Each frame turns this object to face the current insect, found through ReferenceManager; a
 * missing manager, controller or insect leaves the rotation as it was.
 */
#include "game/utils/LookToTarget.h"

#include "engine/scene/Transform.h"
#include "game/flow/ReferenceManager.h"
#include "game/player/CharacterController.h"

namespace ZareVizEvado {

void LookToTarget::Update() {
    ReferenceManager* refs = ReferenceManager::instance.get();
    CharacterController3::CharacterController* cc =
        refs ? refs->characterController.get() : nullptr;
    if (cc && cc->currentInsect) transform()->LookAt(*cc->currentInsect->transform());
}

}  // namespace ZareVizEvado
