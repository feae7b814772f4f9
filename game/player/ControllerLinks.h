#pragma once
// The services the insect uses that live with features built later than it: upgrades, the
// gallery, the interface, the tutorial, the jump trigger and the detection colliders. Each link is
// empty until its owner fills it in when it is created; an empty link is the "not present" case and
// the insect skips the step (or uses the stated fallback), so the track plays with none of them.

#include <functional>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

class GameObject;

namespace CharacterController3 {

struct ControllerLinks {
    // UpgardeManager.instace.speed. Empty: the stored "Speed" + scene name.
    static inline std::function<float()> upgradeSpeed;
    // ReferenceManager.instance.tutorialManager.OnTutorial; null when there is no tutorial.
    static inline std::function<Event<bool>*()> tutorialEvent;

    static void Clear() {
        upgradeSpeed = {};
        tutorialEvent = {};
    }
};

}  // namespace CharacterController3
