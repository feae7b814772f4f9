#pragma once
// A world-space label that always faces the main camera.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class CanvasLookAtCamera : public Component {
public:
    void Update() override;

    static void Describe(TypeBuilder<CanvasLookAtCamera>&) {}
};

}  // namespace ZareVizEvado
