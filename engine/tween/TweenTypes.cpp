/*
 * Adds TweenAnimation to the registry, under the name given here.
 */
#include "engine/tween/TweenTypes.h"

#include "engine/scene/Registry.h"
#include "engine/tween/TweenAnimation.h"

void RegisterTweenTypes(Registry& registry) {
    registry.Add<TweenAnimation>("TweenAnimation");
}
