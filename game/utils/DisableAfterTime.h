#pragma once
// Switches its object off waitTime seconds of game time after every time it is switched on.

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class DisableAfterTime : public Component {
public:
    float waitTime = 1.f;

    void OnEnable() override;

    static void Describe(TypeBuilder<DisableAfterTime>& t);

private:
    Routine DisableLater();
};

}  // namespace ZareVizEvado
