#pragma once
// A service plugged into the frame loop (physics, tweens, input, cameras, audio, rendering).
// Hooks run at fixed points of Engine::Tick; see Engine.h for the order.

class Scene;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void BeginFrame() {}     // before the fixed steps
    virtual void FixedStep() {}      // after every FixedUpdate pass (physics)
    virtual void LatchInput() {}     // once per frame, before Update
    virtual void AfterRoutines() {}  // after routines resumed (tweens, timers)
    virtual void LateFrame() {}      // after LateUpdate (camera brain)
    virtual void Render() {}
    virtual void SceneLoaded(Scene&) {}
    // Once per destroyed subtree, with its root, after every OnDestroy and before anything is
    // freed: drop what refers to the root or any object below it.
    virtual void ObjectDestroyed(GameObject&) {}
    // Drops all state; the engine is starting over (tests, tools).
    virtual void Reset() {}
};
