#pragma once
// The frame loop and the owner of every live object.
//
// One Tick(dt):
//   0. systems' BeginFrame, pending Start
//   1. fixed steps while the accumulator holds Time::fixedDeltaTime (at most 8 per frame, the
//      rest of a long frame is dropped; none at time scale 0): pending Start → FixedUpdate →
//      systems' FixedStep (physics, contact callbacks) → routines waiting for it
//   2. systems latch the frame's input
//   3. pending Start → Update → invokes and routines → systems' AfterRoutines (tweens, timers)
//      → LateUpdate
//   4. systems' LateFrame (camera brain), then Render
//   5. deferred destroys, then scene switches
// Walks over components and objects never see changes made during the walk: new components
// join the lists when the walk ends, destroyed ones are skipped.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/ScratchVectors.h"
#include "engine/scene/Component.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

class Engine {
public:
    static Engine& Get();
    // Destroys every object and scene, clears the systems' state and the clock.
    static void Reset();

    void Tick(float dt);

    // Systems run in the order added; the engine does not own them.
    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    template <class S>
    S* GetSystem() const {
        for (EngineSystem* s : systems_) {
            if (auto* t = dynamic_cast<S*>(s)) return t;
        }
        return nullptr;
    }

    // Objects.
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    void Destroy(Object* obj, float delay = 0.f);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* obj);
    // Moves a root object, with everything under it, into another loaded scene; it then lives
    // and dies with that scene. False (nothing moved) for a child or a scene not loaded.
    bool MoveToScene(GameObject& obj, Scene& scene);
    bool IsDestroyRequested(const GameObject& obj) const { return obj.destroyRequested_; }

    // Objects built by the content loader wait for this before any lifecycle hook runs.
    GameObject* CreateInactiveForBuild(std::string name, Scene* scene);
    void FinishBuild(const std::vector<GameObject*>& roots);

    // Scenes.
    Scene* CreateScene(std::string name, int buildIndex);
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* scene) { active_ = scene; }
    Scene& dontDestroyScene() { return *ddol_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Destroys every object of the scene now (their OnDisable/OnDestroy run).
    void UnloadSceneObjects(Scene& scene);
    void NotifySceneLoaded(Scene& scene);

    // Depth-first over the objects of every loaded scene, in scene then sibling order.
    template <class F>
    void ForEachObject(F&& f, bool includeInactive = false) const;

    // Application events.
    void SetApplicationPause(bool paused);
    bool applicationPaused() const { return paused_; }
    void SetApplicationFocus(bool focused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Internal plumbing for GameObject, Transform and Component.
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void Reparent(Transform& t, Transform* parent, bool worldPositionStays);
    int RootIndexOf(const GameObject& go) const;
    Component* Attach(GameObject& go, std::unique_ptr<Component> c);
    Coroutine StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Coroutine routine);
    void StopRoutines(Component& owner);
    void ScheduleInvoke(Component& owner, std::string_view method, float delay, float repeat);
    void CancelInvokes(Component& owner, std::string_view method);  // empty: all
    bool IsInvoking(const Component& owner, std::string_view method) const;

    size_t objectCount() const { return objects_.size(); }

private:
    Engine();
    struct Lists;
    struct Routines;
    struct Invokes;

    void RunFixedStep();
    void RunStarts();
    void RunInvokes();
    void ResumeRoutines(bool fixedStep);
    void StepRoutine(uint64_t id);
    void ResumeEntry(size_t index);
    size_t FileWait(size_t index);  // after a resume: what it waits for, or what runs next
    void FlushDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void Activate(GameObject& go);    // hooks for a subtree that became active
    void Deactivate(GameObject& go);  // hooks for a subtree that became inactive
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void DropFromLists(Component& c);  // no hook
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) const;
    void RemoveFromParentList(GameObject& go);
    template <class F>
    static void WalkObject(GameObject* go, F& f, bool includeInactive);

    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* ddol_ = nullptr;
    std::unique_ptr<Lists> lists_;
    std::unique_ptr<Routines> routines_;
    std::unique_ptr<Invokes> invokes_;
    std::vector<Ref<Component>> pendingStart_;
    struct DelayedDestroy {
        ObjectId target;
        float at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<ObjectId> destroyQueue_;
    // Lists the frame's passes borrow (objects switching on or off, batches of starts and
    // destroys, subtrees being destroyed), kept so a steady frame allocates nothing for them.
    ScratchVectors<ObjectId> idLists_;
    ScratchVectors<GameObject*> objectLists_;
    ScratchVectors<Ref<Component>> startLists_;
    float accumulator_ = 0.f;
    int nextSceneHandle_ = 1;
    bool quitRequested_ = false;
    bool paused_ = false;
};

template <class F>
void Engine::WalkObject(GameObject* go, F& f, bool includeInactive) {
    if (!includeInactive && !go->activeInHierarchy()) return;
    f(go);
    for (Transform* c : go->transform()->children())
        WalkObject(c->gameObject(), f, includeInactive);
}

template <class F>
void Engine::ForEachObject(F&& f, bool includeInactive) const {
    for (const auto& s : scenes_) {
        if (!s->isLoaded) continue;
        for (GameObject* root : std::vector<GameObject*>(s->roots_))
            WalkObject(root, f, includeInactive);
    }
}
