/*
 * Registers the start-up components under their string names; the three splash screens share one
 * loading sequence, while the other two work alone.
 */
#include "game/startup/StartupTypes.h"

#include "engine/scene/Registry.h"
#include "game/startup/HomeSplashScreen.h"
#include "game/startup/InsectSplashScreen.h"
#include "game/startup/LoadSceneManager.h"
#include "game/startup/LoadingScreen.h"
#include "game/startup/SplashScreen.h"

void RegisterStartupTypes(Registry& registry) {
    registry.Add<SplashScreen>("SplashScreen");
    registry.Add<InsectSplashScreen>("InsectSplashScreen");
    registry.Add<HomeSplashScreen>("HomeSplashScreen");
    // The registered name leaves out the Loading namespace.
    registry.Add<Loading::LoadingScreen>("LoadingScreen");
    registry.Add<LoadSceneManager>("LoadSceneManager");
}
