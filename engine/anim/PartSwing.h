#pragma once
// A part of a model that swings about its own joint while the model's animator plays: legs
// stepping in a gait, wings beating, antennae twitching. Only the desktop drawing poses parts;
// the simulation never moves them, so a headless run is the same with or without them.

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class PartSwing final : public Component {
public:
    Vector3 axis{1.f, 0.f, 0.f};  // in the part's own space
    float angle = 20.f;           // degrees either side of the rest pose
    float phase = 0.f;            // share of a cycle this part runs ahead: 0.5 for the other step
    float rate = 1.f;             // swings per cycle of the animator's motion
    bool always = false;          // false: only while walking or running; true: in every motion

    // Degrees from the rest pose after cycles of the animator's motion. Bad numbers hold still.
    float AngleAt(float cycles, bool walking) const;

    static void Describe(TypeBuilder<PartSwing>& t);
};
