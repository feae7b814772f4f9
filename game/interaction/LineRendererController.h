#pragma once
// The rope between the insect and a creature it reels in: a two-point line that follows both
// ends every frame while canDraw is set.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class LineRenderer;
class Transform;

namespace InteractSyetem {

class LineRendererController : public Component {
public:
    Ref<Transform> startPos;
    Ref<Transform> endPos;
    Ref<LineRenderer> lineRenderer;
    bool canDraw = false;

    void Update() override;

    static void Describe(TypeBuilder<LineRendererController>& t);
};

}  // namespace InteractSyetem
