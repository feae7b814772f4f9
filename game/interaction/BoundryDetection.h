#pragma once
// Sends an open-world creature ("SquidMan") that strays out of its area back to where its
// detector stood when the level was made.

#include <functional>
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class BoundryDetection : public Component {
public:
    // The initialPosition of the PlayerDetection among the creature's children, or nothing when
    // it has none. The enemy detection fills this in; until then strays stay where they are.
    static inline std::function<std::optional<Vector3>(GameObject& creature)> detectorHome;

    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<BoundryDetection>&) {}
};

}  // namespace InteractSyetem
