/*
 * Enters the game-flow components and their data records into the registry, each under a string
 * name. A new flow type needs its include above and its own Add line below.
 */
#include "game/flow/FlowTypes.h"

#include "engine/scene/Registry.h"
#include "game/flow/CageTutorial.h"
#include "game/flow/CloseCageTutorial.h"
#include "game/flow/GameController.h"
#include "game/flow/GameExitHandler.h"
#include "game/flow/InsectDataHolder.h"
#include "game/flow/LevelInfo.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelObjectsPlacer.h"
#include "game/flow/PanelActivator.h"
#include "game/flow/ReferenceManager.h"
#include "game/flow/SceneLoad.h"
#include "game/flow/SoundManager.h"
#include "game/flow/SwitchToggle.h"
#include "game/flow/ToggleController.h"
#include "game/flow/TogleStruct.h"
#include "game/flow/TutorialBase.h"
#include "game/flow/TutorialManager.h"
#include "game/flow/TutorialTrigger.h"
#include "game/flow/UIManager.h"

// The names are literals and do not follow a C++ rename, so changing a class name leaves its
// registered name as it was until the string is edited too.
void RegisterFlowTypes(Registry& r) {
    r.Add<GameController>("GameController");
    r.Add<LevelInfo>("LevelInfo");
    r.Add<LevelManager>("LevelManager");
    // A nested type is registered under its outer type's name and a dot, which keeps a name as
    // general as Data from standing alone in the registry.
    r.Add<InsectDataHolder::Data>("InsectDataHolder.Data");
    r.Add<InsectDataHolder>("InsectDataHolder");
    r.Add<SpawnData>("SpawnData");
    r.Add<LevelObjectsPlacer>("LevelObjectsPlacer");
    r.Add<ReferenceManager>("ReferenceManager");
    r.Add<SceneLoad>("SceneLoad");
    r.Add<SoundManager>("SoundManager");
    r.Add<TogleStruct>("TogleStruct");
    r.Add<ToggleController>("ToggleController");
    r.Add<SwitchToggle>("SwitchToggle");
    r.Add<PanelActivator>("PanelActivator");
    r.Add<GameExitHandler>("GameExitHandler");
    r.Add<UIManager>("UIManager");
    r.Add<TutorialManager>("TutorialManager");
    r.Add<TutorialBase>("TutorialBase");
    r.Add<TutorialTrigger>("TutorialTrigger");
    r.Add<CageTutorial>("CageTutorial");
    r.Add<CloseCageTutorial>("CloseCageTutorial");
}
