#pragma once
// Switches its object off Time seconds after every time it is switched on.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class Deactivate : public Component {
public:
    float Time = 0.f;  // seconds

    void OnEnable() override;
    void WaitToDeactivate();

    static void Describe(TypeBuilder<Deactivate>& t);
};

}  // namespace ZareVizEvado
