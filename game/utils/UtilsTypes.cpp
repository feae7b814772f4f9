#include "game/utils/UtilsTypes.h"

#include "engine/scene/Registry.h"
#include "game/utils/CameraTransition.h"
#include "game/utils/CircleBoundary.h"
#include "game/utils/CubicBoundary.h"
#include "game/utils/FunctionTimer.h"
#include "game/utils/HealthSystem.h"
#include "game/utils/Range.h"
#include "game/utils/RangeBy.h"
#include "game/utils/RectangleBoundary.h"
#include "game/utils/SphereBoundary.h"
#include "game/utils/StateMachine.h"

void RegisterUtilsTypes(Registry& registry) {
    registry.Add<ZareVizEvado::Range>("Range");
    registry.Add<ZareVizEvado::RangeBy>("RangeBy");
    registry.Add<ZareVizEvado::RectangleBoundary>("RectangleBoundary");
    registry.Add<ZareVizEvado::CubicBoundary>("CubicBoundary");
    registry.Add<ZareVizEvado::SphereBoundary>("SphereBoundary");
    registry.Add<ZareVizEvado::CircleBoundary>("CircleBoundary");
    registry.Add<ZareVizEvado::MVVM::CameraTransition>("CameraTransition");
    registry.Add<ZareVizEvado::MVVM::StateMachine>("StateMachine");
    registry.Add<ZareVizEvado::HealthSystem::HealthSystem>("HealthSystem");
    registry.Add<MergeSystem::FunctionTimer::MonoBehaviousHook>("MonoBehaviousHook");
}
