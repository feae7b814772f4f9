#pragma once
// Turns its object towards the player insect's visible form.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace ZareVizEvado {

class LookToTarget : public Component {
public:
    void Update() override;

    static void Describe(TypeBuilder<LookToTarget>&) {}
};

}  // namespace ZareVizEvado
