#pragma once
// Marks an object of the end-point row; it has no data and no behaviour.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class EndPointCollectable : public Component {
public:
    static void Describe(TypeBuilder<EndPointCollectable>&) {}
};
