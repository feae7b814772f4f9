#pragma once
// Marks an object that turns to face the main camera every frame (a creature's level label);
// its LookAtManager does the turning.

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace InteractSyetem {

class LookAtCamera : public Component {
public:
    static void Describe(TypeBuilder<LookAtCamera>&) {}
};

}  // namespace InteractSyetem
