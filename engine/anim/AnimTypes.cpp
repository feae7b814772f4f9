/*
 * Registers the two animation components under the type names given as strings.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PartSwing.h"
#include "engine/scene/Registry.h"

void RegisterAnimTypes(Registry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<PartSwing>("PartSwing");
}
