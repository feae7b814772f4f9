#pragma once

#include "engine/scene/Registry.h"

// Which lesson a tutorial trigger asks for. The gaps (0, 6) are kept so the stored values stay
// what the level layouts were written with.
enum class Tutorial : int {
    OnSameLevel = 1,
    OnGreaterLevel = 2,
    OnFruitEat = 3,
    OnUpgradeCharacter = 4,
    OnUpgradeSpeed = 5,
    None = 7,
};

// Content names by value from 0; the two unused values get names no layout would write.
CHITIN_ENUM(Tutorial, "(unused 0)", "OnSameLevel", "OnGreaterLevel", "OnFruitEat",
            "OnUpgradeCharacter", "OnUpgradeSpeed", "(unused 6)", "None");
