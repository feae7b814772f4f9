/*
 * Adds the utility library's types to a registry, each under a text key. The list is written by
 * hand, so a new type needs both its include above and an Add line below. Plain records such as
 * Range stand beside components such as RotateThis.
 */
#include "game/utils/UtilsTypes.h"

#include "engine/scene/Registry.h"
#include "game/utils/BulletSpawner.h"
#include "game/utils/CFX_AutoDestruct.h"
#include "game/utils/CanvasLookAtCamera.h"
#include "game/utils/Deactivate.h"
#include "game/utils/DisableAfterTime.h"
#include "game/utils/GravityAttractor.h"
#include "game/utils/GravityBody.h"
#include "game/utils/LookToTarget.h"
#include "game/utils/RotateThis.h"
#include "game/utils/CameraController.h"
#include "game/utils/CameraSwitch.h"
#include "game/utils/FollowAxis.h"
#include "game/utils/LookAtCamera.h"
#include "game/utils/SimpleFollow.h"
#include "game/utils/LocationTransform.h"
#include "game/utils/RandomSelection.h"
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

// Each key is the class name without its namespaces, so two classes of one name in different
// namespaces would ask for the same key.
void RegisterUtilsTypes(Registry& registry) {
    registry.Add<ZareVizEvado::Range>("Range");
    registry.Add<ZareVizEvado::LocationTransform>("LocationTransform");
    registry.Add<ZareVizEvado::RandomSelection>("RandomSelection");
    // RangeBy derives from Range, but its Describe lists min and max itself next to from, so it
    // does not lean on the entry for Range.
    registry.Add<ZareVizEvado::RangeBy>("RangeBy");
    registry.Add<ZareVizEvado::RectangleBoundary>("RectangleBoundary");
    registry.Add<ZareVizEvado::CubicBoundary>("CubicBoundary");
    registry.Add<ZareVizEvado::SphereBoundary>("SphereBoundary");
    registry.Add<ZareVizEvado::CircleBoundary>("CircleBoundary");
    registry.Add<ZareVizEvado::MVVM::CameraTransition>("CameraTransition");
    // This class is abstract, since LoadState is pure virtual. An object in a scene has to be of a
    // subclass that supplies it.
    registry.Add<ZareVizEvado::MVVM::StateMachine>("StateMachine");
    registry.Add<ZareVizEvado::CameraController::CameraData>("CameraData");
    registry.Add<ZareVizEvado::CameraController::CameraState>("CameraState");
    registry.Add<ZareVizEvado::CameraController::FollowAxis>("FollowAxis");
    registry.Add<ZareVizEvado::CameraController::SimpleFollow>("SimpleFollow");
    registry.Add<ZareVizEvado::CameraController::LookAtCamera>("LookAtCamera");
    // Namespace and class share a name here, hence the doubled qualifier; the key holds it once.
    registry.Add<ZareVizEvado::CameraController::CameraController>("CameraController");
    registry.Add<ZareVizEvado::CameraController::CameraSwitch>("CameraSwitch");
    registry.Add<ZareVizEvado::HealthSystem::HealthSystem>("HealthSystem");
    // The one type here from outside ZareVizEvado. The key repeats the spelling of the class, so
    // renaming the class alone would leave the two different.
    registry.Add<MergeSystem::FunctionTimer::MonoBehaviousHook>("MonoBehaviousHook");
    registry.Add<ZareVizEvado::BulletSpawner>("BulletSpawner");
    registry.Add<ZareVizEvado::CFX_AutoDestruct>("CFX_AutoDestruct");
    registry.Add<ZareVizEvado::CanvasLookAtCamera>("CanvasLookAtCamera");
    registry.Add<ZareVizEvado::Deactivate>("Deactivate");
    registry.Add<ZareVizEvado::DisableAfterTime>("DisableAfterTime");
    registry.Add<ZareVizEvado::GravityAttractor>("GravityAttractor");
    registry.Add<ZareVizEvado::GravityBody>("GravityBody");
    registry.Add<ZareVizEvado::LookToTarget>("LookToTarget");
    // Its Describe adds no fields, because the speed is a compile-time constant.
    registry.Add<ZareVizEvado::RotateThis>("RotateThis");
}
