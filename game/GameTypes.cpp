/*
 * Fills a registry with the known types, lower layers first: engine, platform, then one call for
 * each game module. Spinner and DemoLogger are added directly, under the names given here. Nothing
 * in this function notices a repeated call; GameBoot::Boot keeps a flag for that. A new module
 * needs its own line in the list.
 */
#include "game/GameTypes.h"

#include "engine/EngineSetup.h"
#include "engine/scene/Registry.h"
#include "game/ads/AdsTypes.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/demo/DemoLogger.h"
#include "game/demo/Spinner.h"
#include "game/economy/EconomyTypes.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/ProgressionTypes.h"
#include "game/interaction/InteractionTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/race/RaceTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/utils/UtilsTypes.h"
#include "platform/PlatformTypes.h"

void RegisterAllTypes(Registry& registry) {
    RegisterEngineTypes(registry);
    RegisterPlatformTypes(registry);
    registry.Add<Spinner>("Spinner");
    registry.Add<DemoLogger>("DemoLogger");
    RegisterFlowTypes(registry);
    RegisterProgressionTypes(registry);
    RegisterStartupTypes(registry);
    RegisterUtilsTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterInteractionTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterRaceTypes(registry);
    RegisterAdsTypes(registry);
    RegisterAnalyticsTypes(registry);
}
