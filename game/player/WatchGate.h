#pragma once
// The watch-an-ad gate: the first insect through it is offered one stage up for a rewarded ad.
// The gate switches its own box collider off at once, so it offers itself only once, watched or
// not. The reward changes the shown form only; the stage the insect eats by stays.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class WatchGate : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    // The reward.
    void UpGrade();

    static void Describe(TypeBuilder<WatchGate>& t);
};

}  // namespace CharacterController3
