/*
 * Switches character_G off at start and on when a collider tagged Player enters; nothing here
 * switches it off again, so later entries change nothing while it stays active.
 */
#include "game/player/OnOpenWorldCharacter.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace CharacterController3 {

void OnOpenWorldCharacter::Start() {
    if (character_G) character_G->SetActive(false);
}

void OnOpenWorldCharacter::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (character_G) character_G->SetActive(true);
}

void OnOpenWorldCharacter::Describe(TypeBuilder<OnOpenWorldCharacter>& t) {
    t.Field("character_G", &OnOpenWorldCharacter::character_G);
}

}  // namespace CharacterController3
