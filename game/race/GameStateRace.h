#pragma once

#include "engine/scene/Registry.h"

// The race scene's states, in their stored 32-bit values. Nothing raises ReviveRace: a race
// lost on a hurdle is raced again after a reload.
enum class GameStateRace : int {
    GameplayRace = 0,
    CompleteRace = 1,
    HomeRace = 2,
    FailRace = 3,
    ReviveRace = 4,
};

CHITIN_ENUM(GameStateRace, "GameplayRace", "CompleteRace", "HomeRace", "FailRace", "ReviveRace");
