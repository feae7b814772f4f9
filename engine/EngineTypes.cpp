/*
 * Registers Transform alone, under its own name, in the given registry.
 */
#include "engine/EngineTypes.h"

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void RegisterEngineTypes(Registry& registry) { registry.Add<Transform>("Transform"); }
