/*
 * Registers the two progression bar components with the registry, each under its own class name.
 */
#include "game/flow/ProgressionTypes.h"

#include "engine/scene/Registry.h"
#include "game/flow/Levelprogression.h"
#include "game/flow/Progress_Bar.h"

void RegisterProgressionTypes(Registry& registry) {
    registry.Add<Levelprogression>("Levelprogression");
    registry.Add<Progress_Bar>("Progress_Bar");
}
