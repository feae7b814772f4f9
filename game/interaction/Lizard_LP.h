#pragma once
// Marks an object of the lizard scene; it has no data and no behaviour.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class Lizard_LP : public Component {
public:
    static void Describe(TypeBuilder<Lizard_LP>&) {}
};
