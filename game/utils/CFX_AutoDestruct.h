#pragma once
// For effects: switched off, or destroyed, lifeTime seconds after every time they are
// switched on.

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class CFX_AutoDestruct : public Component {
public:
    bool onlyDeactivate = false;
    float lifeTime = 1.f;

    void OnEnable() override;

    static void Describe(TypeBuilder<CFX_AutoDestruct>& t);

private:
    Routine DestructAfterLifeTime();
};

}  // namespace ZareVizEvado
