#pragma once
// Marks a world-space canvas that turns to face the main camera every frame; its LookAtManager
// does the turning.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class CanvasLook : public Component {
public:
    static void Describe(TypeBuilder<CanvasLook>&) {}
};

}  // namespace InteractSyetem
