/*
 * Fills a registry with the engine's types and puts its systems into the frame loop. The types
 * come in one batch per module, after Transform, which is added directly. The systems are
 * singletons whose addresses go to the engine, and the calls are listed in the order their hooks
 * must run.
 */
#include "engine/EngineSetup.h"

#include "engine/anim/AnimTypes.h"
#include "engine/app/ApplicationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraSystem.h"
#include "engine/camera/CameraTypes.h"
#include "engine/input/InputSystem.h"
#include "engine/nav/NavSystem.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/scene/PrefabPool.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTypes.h"

void RegisterEngineTypes(Registry& registry) {
    registry.Add<Transform>("Transform");
    RegisterAnimTypes(registry);
    RegisterAudioTypes(registry);
    RegisterCameraTypes(registry);
    RegisterNavTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterSplineTypes(registry);
    RegisterTweenTypes(registry);
    RegisterUiTypes(registry);
}

void InstallEngineSystems() {
    // Anything new that moves objects has to be added above the camera, which would otherwise work
    // from positions still to change in the same frame.
    Engine& e = Engine::Get();
    e.AddSystem(&InputSystem::Instance());
    e.AddSystem(&EventSystem::Instance());
    e.AddSystem(&PhysicsSystem::Instance());
    e.AddSystem(&TweenSystem::Instance());
    e.AddSystem(&PrefabPool::Instance());  // after the tweens and timers that spawn
    e.AddSystem(&NavSystem::Instance());
    e.AddSystem(&AudioSystem::Instance());
    e.AddSystem(&CameraSystem::Instance());       // after everything that moves things
    e.AddSystem(&ApplicationSystem::Instance());  // quit handlers run at the frame's end
}
