#pragma once
// What the track offers need from features built after them: the hunters' sight volumes of the
// open world. Each link is empty until its owner fills it in when it is created; an empty link is
// the "not present" case and the step is skipped.

#include <functional>
#include <vector>

class GameObject;
class SphereCollider;

namespace CharacterController3 {

struct TrackOfferLinks {
    // The sphere collider of every TriggerCheck (a hunter's sight) below root.
    static inline std::function<std::vector<SphereCollider*>(GameObject* root)> hunterSight;

    static void Clear() { hunterSight = {}; }
};

}  // namespace CharacterController3
