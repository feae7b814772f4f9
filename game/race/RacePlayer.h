#pragma once
// Marks the player's runner. Race objects react only to the player: the touching collider is
// tagged "RacePlayer" (as every runner's is, for the finish) and has this marker above it.

#include "engine/scene/Component.h"

class Collider;
class GameObject;
template <class T>
class TypeBuilder;

class RacePlayer : public Component {
public:
    // The player's marker at or above obj, or null (a computer runner, anything else).
    static RacePlayer* Above(const GameObject* obj);
    // A collider of the player's runner: the tag and the marker above it.
    static bool IsPlayerRunner(const Collider& other);

    static void Describe(TypeBuilder<RacePlayer>& t);
};
