#pragma once
// The scene's level manager for the side-path triggers: the reference registry's, else the
// first one found.

#include "engine/scene/Objects.h"
#include "game/flow/LevelManager.h"
#include "game/flow/ReferenceManager.h"

inline LevelManager* SidePathLevelManager() {
    if (ReferenceManager* refs = ReferenceManager::instance.get()) {
        if (LevelManager* m = refs->levelManager.get()) return m;
    }
    return FindObjectOfType<LevelManager>();
}
