#pragma once
// Spins its object about its own up axis, for pickups that catch the eye.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class RotateThis : public Component {
public:
    static constexpr float kDegreesPerSecond = 150.f;

    void FixedUpdate() override;

    static void Describe(TypeBuilder<RotateThis>&) {}
};

}  // namespace ZareVizEvado
