#include "game/race/ResetSplinePath.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Registry.h"
#include "game/flow/LevelManager.h"
#include "game/interaction/LevelFeedback.h"
#include "game/player/CharacterController.h"
#include "game/race/ChangeSplinePath.h"

void ResetSplinePath::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    LevelManager* manager = ChangeSplinePath::SceneLevelManager();
    // Only an insect on the side path is switched back: restoring the normal limits elsewhere
    // would throw away a speed something else set meanwhile (a boost, the end run).
    if (!manager || !manager->useRewardedPath) return;
    if (CharacterController3::CharacterController* c = InteractSyetem::LevelFeedback::Player()) {
        c->StartOnNormalPathClampBehaviours();
    }
    manager->useRewardedPath = false;
}

void ResetSplinePath::Describe(TypeBuilder<ResetSplinePath>&) {}
