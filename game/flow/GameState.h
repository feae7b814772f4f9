#pragma once

#include "engine/scene/Registry.h"

// The game scene's states, in their stored 32-bit values.
enum class GameState : int {
    Home = 0,
    Gameplay = 1,
    Complete = 2,
    CompleteOpenWorld = 3,
    Fail = 4,
    Revive = 5,
    OnLizardLevelFail = 6,
};

CHITIN_ENUM(GameState, "Home", "Gameplay", "Complete", "CompleteOpenWorld", "Fail", "Revive",
            "OnLizardLevelFail");
