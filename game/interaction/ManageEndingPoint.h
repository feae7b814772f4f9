#pragma once
// Shows the shared end point when the insect nears a track's end, placed where the layout asks.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class ManageEndingPoint : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Describe(TypeBuilder<ManageEndingPoint>&) {}
};
