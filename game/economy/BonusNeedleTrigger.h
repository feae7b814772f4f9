#pragma once
// The bonus wheel's needle as a 2D box trigger over interface rectangles. The engine's physics
// is 3D, and the wheel lives on a canvas, so the needle does its own overlap test: each frame,
// after tweens have moved it, the midpoint of its top edge (the tip) is tested against the
// rectangles of the children of `segmentsRoot`, rotation and scale included. Entering and
// leaving a rectangle are reported once each, enter before exit when the tip crosses from one
// segment into the next in one frame.
//
// Disabling the component freezes it: no further reports, and no exit for the segment the tip
// is on, so the chosen segment stays lit.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class BonusNeedleTrigger : public Component {
public:
    // Editor fields.
    Ref<Transform> segmentsRoot;  // its children with a RectTransform are the trigger areas

    Event<GameObject*> onEnter;
    Event<GameObject*> onExit;

    // The tip in world space (the midpoint of the needle's top edge); the object's position
    // when it has no RectTransform.
    Vector3 TipPoint() const;
    // Whether a world point lies inside an element's rectangle, in the canvas plane.
    static bool Contains(const GameObject* element, const Vector3& worldPoint);

    void LateUpdate() override;

    static void Describe(TypeBuilder<BonusNeedleTrigger>& t);

private:
    std::vector<Ref<GameObject>> inside_;
};
