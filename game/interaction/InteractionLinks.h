#pragma once
// What the level items need from features built after them: the open-world chasers and the
// look-at ring. Each link is empty until its owner fills it in when it is
// created; an empty link is the "not present" case and the step is skipped.

#include <functional>

class Component;
class GameObject;

namespace InteractSyetem {

struct InteractionLinks {
    // The MoveTowardPlayer component on that object, or null.
    static inline std::function<Component*(GameObject*)> chaserOf;
    // ObjectTurnedOff() on the LookAtManager among the object's ancestors, if any.
    static inline std::function<void(GameObject*)> lookAtObjectTurnedOff;

    static void Clear() {
        chaserOf = {};
        lookAtObjectTurnedOff = {};
    }
};

}  // namespace InteractSyetem
