#pragma once
// What the level items need from features built after them: the distance bar, the open-world
// chasers and the look-at ring. Each link is empty until its owner fills it in when it is
// created; an empty link is the "not present" case and the step is skipped.

#include <functional>

class Component;
class GameObject;
class Image;

namespace InteractSyetem {

struct InteractionLinks {
    // Progress_Bar.Instance.uiFillImage; null when there is no distance bar.
    static inline std::function<Image*()> distanceBarFill;

    static void Clear() { distanceBarFill = {}; }
};

}  // namespace InteractSyetem
