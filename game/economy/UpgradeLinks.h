#pragma once
// What the upgrade panels need from features built after them: the interface's upgrade hint
// hand. Each link is empty until its owner fills it in when it is
// created; an empty link is the "not present" case and the step is skipped.

#include <functional>

#include "engine/core/Event.h"

class GameObject;

struct UpgradeLinks {
    // The interface's `Hand`: hidden when a character upgrade is attempted. Null: none.
    static inline std::function<GameObject*()> hintHand;

    static void Clear() {
        hintHand = {};
    }
};
