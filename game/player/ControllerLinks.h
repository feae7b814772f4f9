#pragma once
// The services the insect uses that live with features built later than it: upgrades, the
// gallery, the interface, the tutorial, the jump trigger, the detection colliders, sound and
// haptics. Each link is empty until its owner fills it in when it is created; an empty link is
// the "not present" case and the insect skips the step (or uses the stated fallback), so the
// track plays with none of them.

#include <functional>

#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

class GameObject;

namespace CharacterController3 {

struct ControllerLinks {
    // UpgardeManager.instace.speed. Empty: the stored "Speed" + scene name.
    static inline std::function<float()> upgradeSpeed;
    // GalaryManager.SpecialItemId. Empty: 0.
    static inline std::function<int()> specialItemId;
    // The gallery's onSpecialItemUpdate event, to subscribe SetSpecialItem to.
    static inline std::function<Event<int>*()> specialItemUpdate;
    // SpecialItem.SetItemOnCHaracter(id) on the form or its children; false when the form has
    // no SpecialItem.
    static inline std::function<bool(GameObject* form, int id)> setItemOnCharacter;
    // uIManager.isLizardScene. Empty: not the lizard scene.
    static inline std::function<bool()> isLizardScene;
    // ReferenceManager.instance.tutorialManager.OnTutorial; null when there is no tutorial.
    static inline std::function<Event<bool>*()> tutorialEvent;
    // JumpTrigger.onJumpTrigger.
    static inline std::function<Event<>*()> jumpTrigger;
    // VibrateNope, then the sound "shoot" once at volume 1 on the effects source.
    static inline std::function<void()> shootFeedback;

    static void Clear() {
        upgradeSpeed = {};
        specialItemId = {};
        specialItemUpdate = {};
        setItemOnCharacter = {};
        isLizardScene = {};
        tutorialEvent = {};
        jumpTrigger = {};
        shootFeedback = {};
    }
};

}  // namespace CharacterController3
