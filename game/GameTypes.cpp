#include "game/GameTypes.h"

#include "engine/EngineTypes.h"
#include "engine/scene/Registry.h"
#include "game/demo/DemoLogger.h"
#include "game/demo/Spinner.h"
#include "game/flow/GameController.h"
#include "platform/PlatformTypes.h"

void RegisterAllTypes(Registry& registry) {
    RegisterEngineTypes(registry);
    RegisterPlatformTypes(registry);
    registry.Add<Spinner>("Spinner");
    registry.Add<DemoLogger>("DemoLogger");
    registry.Add<GameController>("GameController");
}
