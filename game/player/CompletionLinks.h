#pragma once
// What the insect's bar, revive and reward paths need from features built after it: the main
// interface's eating bar, the open-world mover and the open-world upgrade offer. Each link is empty
// until its owner fills it in when it is created; an empty link is the "not present" case and the
// step is skipped.

#include <functional>

class Component;
class GameObject;
class Image;
class Transform;

namespace CharacterController3 {

struct CompletionLinks {
    // uIManager.progressionBar: the eating bar. Empty (or null): bar moves and checks do nothing.
    static inline std::function<Image*()> progressionBar;

    static void Clear() {
        progressionBar = {};
    }
};

}  // namespace CharacterController3
