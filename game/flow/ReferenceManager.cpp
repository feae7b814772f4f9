/*
 * Publishes the scene's manager through a static reference when it wakes, and describes its six
 * component references by field name.
 */
#include "game/flow/ReferenceManager.h"

#include "engine/scene/Registry.h"
#include "game/economy/GalaryManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/UIManager.h"
#include "game/player/CharacterController.h"

void ReferenceManager::Awake() {
    // The last manager to wake takes the slot, so a newly loaded scene's manager replaces the one
    // before it.
    instance = this;
}

void ReferenceManager::Describe(TypeBuilder<ReferenceManager>& t) {
    t.Field("characterController", &ReferenceManager::characterController)
        .Field("levelManager", &ReferenceManager::levelManager)
        .Field("uIManager", &ReferenceManager::uIManager)
        .Field("levelprogression", &ReferenceManager::levelprogression)
        .Field("tutorialManager", &ReferenceManager::tutorialManager)
        .Field("galaryManager", &ReferenceManager::galaryManager);
}
