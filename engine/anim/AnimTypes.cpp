#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Registry.h"

void RegisterAnimTypes(Registry& registry) {
    registry.Add<Animator>("Animator");
}
