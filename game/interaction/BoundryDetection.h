#pragma once
// Sends an open-world creature ("SquidMan") that strays out of its area back to where its
// detector stood when the level was made.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class BoundryDetection : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<BoundryDetection>&) {}
};

}  // namespace InteractSyetem
