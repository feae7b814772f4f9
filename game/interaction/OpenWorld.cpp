/*
 * Switches on the controller's current form once, at start; with no controller or no form set it
 * does nothing.
 */
#include "game/interaction/OpenWorld.h"

#include "game/player/CharacterController.h"

namespace InteractSyetem {

void OpenWorld::Start() {
    if (!characterController) return;
    if (GameObject* form = characterController->currentInsect.get()) form->SetActive(true);
}

void OpenWorld::Describe(TypeBuilder<OpenWorld>& t) {
    t.Field("characterController", &OpenWorld::characterController);
}

}  // namespace InteractSyetem
