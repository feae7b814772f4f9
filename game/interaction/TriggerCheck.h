#pragma once
// An open-world creature's sight: when the player's insect walks into this trigger the creature
// compares levels and either flees along its waypoints (prey) or gives chase (stronger).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class SphereCollider;

namespace InteractSyetem {

class TriggerCheck : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    // The sight volume of every TriggerCheck below root, inactive creatures included.
    static std::vector<SphereCollider*> SightsBelow(GameObject* root);

    static void Describe(TypeBuilder<TriggerCheck>&) {}
};

}  // namespace InteractSyetem
