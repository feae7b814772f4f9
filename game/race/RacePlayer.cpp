/*
 * Tells the player's runner from anything else by a tag test followed by a search up the parents;
 * a null object simply gives no marker.
 */
#include "game/race/RacePlayer.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"

RacePlayer* RacePlayer::Above(const GameObject* obj) {
    return obj ? obj->GetComponentInParent<RacePlayer>() : nullptr;
}

bool RacePlayer::IsPlayerRunner(const Collider& other) {
    return other.CompareTag("RacePlayer") && Above(other.gameObject());
}

void RacePlayer::Describe(TypeBuilder<RacePlayer>&) {}
