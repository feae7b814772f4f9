#pragma once
// Marks the castle cut-scene object inside the free-play environment.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace CharacterController3 {

class FindFreePlay : public Component {
public:
    static void Describe(TypeBuilder<FindFreePlay>&) {}
};

}  // namespace CharacterController3
