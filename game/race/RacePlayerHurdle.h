#pragma once
// One hurdle the race's rewarded power-up opens for the player.

#include "engine/core/Ref.h"

class GameObject;
template <class T>
class TypeBuilder;

struct RacePlayerHurdle {
    Ref<GameObject> raceHurdle;

    static void Describe(TypeBuilder<RacePlayerHurdle>& t);
};
