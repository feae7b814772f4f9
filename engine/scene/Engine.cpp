#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Time.h"

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

// No fault in one component's hook stops the frame for the others.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("{} of {} on '{}' failed: {}", hook, c.type().name, c.name(), e.what());
    } catch (...) {
        Debug::LogError("{} of {} on '{}' failed", hook, c.type().name, c.name());
    }
}

std::unique_ptr<Engine>& Instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}
}  // namespace

// Per-frame hook lists. A removed component leaves a null that is compacted after the walk.
struct Engine::Lists {
    struct List {
        std::vector<Component*> items;
        bool holes = false;
    };
    List update, fixed, late;

    static void Add(List& l, Component* c, int& slot) {
        slot = static_cast<int>(l.items.size());
        l.items.push_back(c);
    }
    static void Remove(List& l, int& slot) {
        if (slot < 0) return;
        l.items[static_cast<size_t>(slot)] = nullptr;
        l.holes = true;
        slot = -1;
    }
    template <class Slot>
    static void Compact(List& l, Slot slotOf) {
        if (!l.holes) return;
        std::erase(l.items, nullptr);
        for (size_t i = 0; i < l.items.size(); ++i) slotOf(*l.items[i]) = static_cast<int>(i);
        l.holes = false;
    }
    template <class Call>
    static void Walk(List& l, const char* hook, Call call) {
        const size_t n = l.items.size();  // components added during the walk wait a frame
        for (size_t i = 0; i < n; ++i) {
            Component* c = l.items[i];
            if (c) Guarded(*c, hook, [&] { call(*c); });
        }
    }
};

struct Engine::Routines {
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;  // cleared before the owner goes away
        std::shared_ptr<Routine> routine;
        WaitKind kind = WaitKind::NextFrame;
        float until = 0.f;
        std::function<bool()> predicate;
        uint64_t child = 0;
        int setFrame = 0;
        uint64_t setFixedStep = 0;
        bool dead = false;
    };
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    uint64_t fixedSteps = 0;
    bool resuming = false;

    // Entries stay sorted by id: appended in id order, erased in place.
    Entry* Find(uint64_t id) {
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, uint64_t v) { return e.id < v; });
        return it != entries.end() && it->id == id ? &*it : nullptr;
    }
};

struct Engine::Invokes {
    struct Entry {
        Ref<Component> owner;
        std::string method;
        float due = 0.f;
        float repeat = -1.f;
        bool dead = false;
    };
    std::vector<Entry> entries;
};

Engine& Engine::Get() {
    auto& e = Instance();
    if (!e) e.reset(new Engine());
    return *e;
}

Engine::Engine()
    : lists_(std::make_unique<Lists>()),
      routines_(std::make_unique<Routines>()),
      invokes_(std::make_unique<Invokes>()) {
    active_ = CreateScene("Untitled", -1);
    active_->isLoaded = true;
    ddol_ = CreateScene("DontDestroyOnLoad", -1);
    ddol_->isLoaded = true;
}

void Engine::Reset() {
    auto& e = Instance();
    if (e) {
        // Every OnDestroy runs, so static events and instances are released as in a real quit.
        for (auto& s : e->scenes_) {
            if (s->isLoaded) e->UnloadSceneObjects(*s);
        }
        e->FlushDestroys();
        for (EngineSystem* s : e->systems_) s->Reset();
        e->routines_->entries.clear();
        e.reset();
    }
    SceneManager::ResetState();
    Time::Reset();
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Tick(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // also catches NaN
    float scale = std::max(0.f, Time::timeScale);
    float scaled = dt * scale;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    Time::time += scaled;
    ++Time::frameCount;

    for (EngineSystem* s : systems_) s->BeginFrame();
    RunStarts();

    accumulator_ += scaled;
    const float fixed = std::max(1e-4f, Time::fixedDeltaTime);
    int steps = 0;
    while (accumulator_ >= fixed && steps < kMaxFixedStepsPerFrame) {
        Time::inFixedTimeStep = true;
        Time::deltaTime = fixed;
        Time::fixedTime += fixed;
        RunFixedStep();
        accumulator_ -= fixed;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::fmod(accumulator_, fixed);
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;

    for (EngineSystem* s : systems_) s->LatchInput();
    RunStarts();
    Lists::Walk(lists_->update, "Update", [](Component& c) { c.Update(); });
    RunInvokes();
    ResumeRoutines(false);
    for (EngineSystem* s : systems_) s->AfterRoutines();
    Lists::Walk(lists_->late, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    for (EngineSystem* s : systems_) s->LateFrame();
    for (EngineSystem* s : systems_) s->Render();

    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (Time::time >= it->at) {
            destroyQueue_.push_back(it->target);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    FlushDestroys();
    Lists::Compact(lists_->update, [](Component& c) -> int& { return c.updateSlot_; });
    Lists::Compact(lists_->fixed, [](Component& c) -> int& { return c.fixedSlot_; });
    Lists::Compact(lists_->late, [](Component& c) -> int& { return c.lateSlot_; });
    SceneManager::ProcessFrameEnd();
}

void Engine::RunFixedStep() {
    Lists::Walk(lists_->fixed, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    for (EngineSystem* s : systems_) s->FixedStep();
    ++routines_->fixedSteps;
    ResumeRoutines(true);
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->enabledInWorld_) continue;
            c->started_ = true;
            Guarded(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Engine::RunInvokes() {
    auto& list = invokes_->entries;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        if (list[i].dead || Time::time < list[i].due) continue;
        Component* owner = list[i].owner.get();
        if (!owner) {
            list[i].dead = true;
            continue;
        }
        std::string method = list[i].method;
        if (list[i].repeat > 0.f) {
            list[i].due += list[i].repeat;
        } else {
            list[i].dead = true;
        }
        const MethodInfo* m = owner->type().FindMethod(method);
        if (!m) {
            Debug::LogError("Invoke: {} has no method '{}'", owner->type().name, method);
            list[i].dead = true;
            continue;
        }
        Guarded(*owner, method.c_str(), [&] { m->call(*owner); });
    }
    std::erase_if(list, [](const Invokes::Entry& e) { return e.dead; });
}

void Engine::ScheduleInvoke(Component& owner, std::string_view method, float delay, float repeat) {
    invokes_->entries.push_back({Ref<Component>(&owner), std::string(method),
                                 Time::time + std::max(0.f, delay), repeat, false});
}

void Engine::CancelInvokes(Component& owner, std::string_view method) {
    for (auto& e : invokes_->entries) {
        if (e.owner.id() == owner.id() && (method.empty() || e.method == method)) e.dead = true;
    }
}

bool Engine::IsInvoking(const Component& owner, std::string_view method) const {
    for (const auto& e : invokes_->entries) {
        if (!e.dead && e.owner.id() == owner.id() && (method.empty() || e.method == method)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Routines

Coroutine Engine::StartRoutine(Component& owner, Routine routine) {
    if (routine.done()) return {};
    if (!owner.gameObject() || !owner.gameObject()->activeInHierarchy()) {
        Debug::LogWarning("routine not started: '{}' is inactive", owner.name());
        return {};
    }
    auto& rs = *routines_;
    Routines::Entry e;
    e.id = rs.nextId++;
    e.owner = &owner;
    e.routine = std::make_shared<Routine>(std::move(routine));
    uint64_t id = e.id;
    rs.entries.push_back(std::move(e));
    ++owner.routineCount_;
    // Runs at once up to its first wait, like a plain call would.
    StepRoutine(id);
    return {id};
}

void Engine::StepRoutine(uint64_t id) {
    auto& rs = *routines_;
    Routines::Entry* e = rs.Find(id);
    if (!e || e->dead) return;
    bool outer = !rs.resuming;
    rs.resuming = true;  // no entry is erased while any routine runs
    auto routine = e->routine;  // keeps the frame alive even if the entry is stopped meanwhile
    Component* owner = e->owner;
    routine->handle().resume();
    Routines::Entry* cur = rs.Find(id);  // the list may have grown
    if (cur && !cur->dead) {
        if (routine->done()) {
            cur->dead = true;
            if (owner) --owner->routineCount_;
        } else {
            WaitRequest& w = routine->handle().promise().wait;
            cur->kind = w.kind;
            cur->setFrame = Time::frameCount;
            cur->setFixedStep = rs.fixedSteps;
            cur->predicate = std::move(w.until);
            if (w.kind == WaitKind::Seconds) cur->until = Time::time + w.seconds;
            if (w.kind == WaitKind::SecondsRealtime) {
                cur->until = Time::realtimeSinceStartup + w.seconds;
            }
            if (w.kind == WaitKind::Child) {
                auto child = std::move(w.child);
                if (!child || child->done()) {
                    cur->kind = WaitKind::NextFrame;
                } else {
                    // The nested routine is an entry of its own; the caller waits for it.
                    Routines::Entry ce;
                    ce.id = rs.nextId++;
                    ce.owner = owner;
                    ce.routine = std::move(child);
                    cur->child = ce.id;
                    uint64_t childId = ce.id;
                    rs.entries.push_back(std::move(ce));
                    if (owner) ++owner->routineCount_;
                    StepRoutine(childId);
                }
            }
        }
    }
    if (outer) rs.resuming = false;
}

void Engine::ResumeRoutines(bool fixedStep) {
    auto& rs = *routines_;
    bool outer = !rs.resuming;
    rs.resuming = true;
    const size_t n = rs.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Routines::Entry& e = rs.entries[i];
        if (e.dead) continue;
        bool ready = false;
        if (fixedStep) {
            ready = e.kind == WaitKind::NextFixedStep && e.setFixedStep < rs.fixedSteps;
        } else if (e.kind != WaitKind::NextFixedStep && e.setFrame < Time::frameCount) {
            switch (e.kind) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = Time::time >= e.until; break;
                case WaitKind::SecondsRealtime: ready = Time::realtimeSinceStartup >= e.until; break;
                case WaitKind::Until: {
                    auto pred = e.predicate;
                    bool result = true;
                    if (pred && e.owner) Guarded(*e.owner, "WaitUntil", [&] { result = pred(); });
                    ready = result;
                    break;
                }
                case WaitKind::Child: {
                    Routines::Entry* c = rs.Find(rs.entries[i].child);
                    ready = !c || c->dead;
                    break;
                }
                case WaitKind::NextFixedStep: break;
            }
        }
        if (ready) StepRoutine(rs.entries[i].id);
    }
    if (outer) {
        rs.resuming = false;
        std::erase_if(rs.entries, [](const Routines::Entry& x) { return x.dead; });
    }
}

void Engine::StopRoutine(Coroutine routine) {
    if (Routines::Entry* e = routines_->Find(routine.id)) {
        if (!e->dead) {
            e->dead = true;
            if (e->owner) --e->owner->routineCount_;
        }
    }
}

void Engine::StopRoutines(Component& owner) {
    if (owner.routineCount_ <= 0) return;
    for (auto& e : routines_->entries) {
        if (e.owner == &owner && !e.dead) {
            e.dead = true;
            e.owner = nullptr;
        }
    }
    owner.routineCount_ = 0;
    if (!routines_->resuming) {
        std::erase_if(routines_->entries, [](const Routines::Entry& e) { return e.dead; });
    }
}

// ---------------------------------------------------------------------------------------------
// Objects and their lifecycle

GameObject* Engine::CreateGameObject(std::string name, Scene* scene) {
    GameObject* go = CreateInactiveForBuild(std::move(name), scene);
    go->building_ = false;
    go->activeInHierarchy_ = go->activeSelf_;
    return go;
}

GameObject* Engine::CreateInactiveForBuild(std::string name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->ownerSlot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    go->building_ = true;
    go->activeInHierarchy_ = false;
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    t->type_ = component_detail::TypeFor(typeid(Transform), "Transform");
    go->components_.push_back(std::move(t));
    go->scene_ = scene ? scene : active_;
    go->scene_->roots_.push_back(go);
    return go;
}

void Engine::FinishBuild(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> all;
    for (GameObject* r : roots) CollectSubtree(*r, all);
    for (GameObject* go : all) go->building_ = false;
    for (GameObject* r : roots) {
        GameObject* parent = r->transform_->parentObject();
        bool parentActive = parent ? parent->activeInHierarchy_ : true;
        if (r->activeSelf_ && parentActive) Activate(*r);
    }
}

void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) const {
    out.push_back(&go);
    for (Transform* c : go.transform_->children()) CollectSubtree(*c->gameObject(), out);
}

Component* Engine::Attach(GameObject& go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    go.components_.push_back(std::move(c));
    if (go.activeInHierarchy_ && !go.building_) {
        raw->awoken_ = true;
        Guarded(*raw, "Awake", [&] { raw->Awake(); });
        if (raw->enabled_ && !raw->enabledInWorld_ && go.activeInHierarchy_) EnableComponent(*raw);
    }
    return raw;
}

void Engine::EnableComponent(Component& c) {
    c.enabledInWorld_ = true;
    if (c.callbacks_ & component_detail::kUpdate) Lists::Add(lists_->update, &c, c.updateSlot_);
    if (c.callbacks_ & component_detail::kFixedUpdate) Lists::Add(lists_->fixed, &c, c.fixedSlot_);
    if (c.callbacks_ & component_detail::kLateUpdate) Lists::Add(lists_->late, &c, c.lateSlot_);
    if (!c.started_) pendingStart_.emplace_back(&c);
    Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledInWorld_) return;
    c.enabledInWorld_ = false;
    Lists::Remove(lists_->update, c.updateSlot_);
    Lists::Remove(lists_->fixed, c.fixedSlot_);
    Lists::Remove(lists_->late, c.lateSlot_);
    Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::Activate(GameObject& root) {
    // Which objects turn active: those whose own flag is on, below objects that are.
    std::vector<GameObject*> turning;
    auto walk = [&](GameObject& go, auto& self) -> void {
        if (!go.activeSelf_ || go.activeInHierarchy_) return;
        go.activeInHierarchy_ = true;
        turning.push_back(&go);
        for (Transform* c : go.transform_->children()) self(*c->gameObject(), self);
    };
    walk(root, walk);
    for (GameObject* go : turning) {
        if (!go->activeInHierarchy_) continue;  // switched off again by an earlier hook
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (!c->awoken_) {
                c->awoken_ = true;
                Guarded(*c, "Awake", [&] { c->Awake(); });
            }
            if (!go->activeInHierarchy_) break;
            if (c->enabled_ && !c->enabledInWorld_) EnableComponent(*c);
        }
    }
}

void Engine::Deactivate(GameObject& root) {
    std::vector<GameObject*> turning;
    auto walk = [&](GameObject& go, auto& self) -> void {
        if (!go.activeInHierarchy_) return;
        go.activeInHierarchy_ = false;
        turning.push_back(&go);
        for (Transform* c : go.transform_->children()) self(*c->gameObject(), self);
    };
    walk(root, walk);
    for (GameObject* go : turning) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            DisableComponent(*c);
            StopRoutines(*c);
        }
    }
}

void Engine::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    if (go.building_) return;
    GameObject* parent = go.transform_->parentObject();
    bool parentActive = parent ? parent->activeInHierarchy_ : true;
    if (active && parentActive) {
        Activate(go);
    } else if (!active && go.activeInHierarchy_) {
        Deactivate(go);
    }
}

void Engine::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled || &c == c.gameObject_->transform_) return;
    c.enabled_ = enabled;
    GameObject& go = *c.gameObject_;
    if (!go.activeInHierarchy_ || go.building_ || !c.awoken_) return;
    if (enabled) {
        EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void Engine::RemoveFromParentList(GameObject& go) {
    Transform* t = go.transform_;
    if (t->parent_) {
        std::erase(t->parent_->children_, t);
    } else if (go.scene_) {
        std::erase(go.scene_->roots_, &go);
    }
}

void Engine::Reparent(Transform& t, Transform* parent, bool worldPositionStays) {
    GameObject& go = *t.gameObject_;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    Vector3 scale = t.lossyScale();
    RemoveFromParentList(go);
    t.parent_ = parent;
    Scene* scene = parent ? parent->gameObject_->scene_ : go.scene_;
    if (parent) {
        parent->children_.push_back(&t);
    } else {
        scene->roots_.push_back(&go);
    }
    if (scene != go.scene_) {
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        for (GameObject* o : all) o->scene_ = scene;
    }
    t.dirty_ = false;  // force the walk below to reach every descendant
    t.MarkDirty();
    if (worldPositionStays) {
        t.SetPosition(pos);
        t.SetRotation(rot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
        t.SetLocalScale({safeDiv(scale.x, ps.x), safeDiv(scale.y, ps.y), safeDiv(scale.z, ps.z)});
    }
    if (go.building_) return;
    bool parentActive = parent ? parent->gameObject_->activeInHierarchy_ : true;
    bool nowActive = go.activeSelf_ && parentActive;
    if (nowActive && !go.activeInHierarchy_) Activate(go);
    if (!nowActive && go.activeInHierarchy_) Deactivate(go);
}

int Engine::RootIndexOf(const GameObject& go) const {
    if (!go.scene_) return 0;
    auto& roots = go.scene_->roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &go) - roots.begin());
}

void Engine::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.f) {
        delayedDestroys_.push_back({obj->id(), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) go->destroyRequested_ = true;
    destroyQueue_.push_back(obj->id());
}

void Engine::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        DestroyComponentNow(*c);
    }
}

void Engine::FlushDestroys() {
    // Hooks may destroy more; a bound keeps a destroy loop from hanging the frame.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto batch = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (ObjectId id : batch) DestroyImmediate(Object::Resolve(id));
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject_;
    if (&c == go.transform_) {
        Debug::LogWarning("a Transform cannot be destroyed on its own ('{}')", go.name);
        return;
    }
    DisableComponent(c);
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    StopRoutines(c);
    CancelInvokes(c, {});
    auto it = std::find_if(go.components_.begin(), go.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != go.components_.end()) go.components_.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    std::vector<GameObject*> all;
    CollectSubtree(root, all);
    if (root.activeInHierarchy_) Deactivate(root);
    for (GameObject* go : all) {
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) {
                c->awoken_ = false;  // OnDestroy runs once even if a hook destroys it again
                Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
        }
    }
    if (!Object::Resolve(root.id())) return;  // a hook destroyed it already
    for (EngineSystem* s : systems_) s->ObjectDestroyed(root);
    // Hooks may have re-parented children away; delete what is below the root now.
    all.clear();
    CollectSubtree(root, all);
    RemoveFromParentList(root);
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            DisableComponent(*c);
            StopRoutines(*c);
            CancelInvokes(*c, {});
        }
    }
    for (GameObject* go : all) {
        int slot = go->ownerSlot_;
        auto& last = objects_.back();
        last->ownerSlot_ = slot;
        std::swap(objects_[static_cast<size_t>(slot)], last);
        objects_.pop_back();
    }
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    if (obj->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works on root objects ('{}')", obj->name);
        return;
    }
    if (obj->scene_ == ddol_) return;
    RemoveFromParentList(*obj);
    ddol_->roots_.push_back(obj);
    std::vector<GameObject*> all;
    CollectSubtree(*obj, all);
    for (GameObject* o : all) o->scene_ = ddol_;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* Engine::CreateScene(std::string name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = std::move(name);
    s->buildIndex = buildIndex;
    s->handle = nextSceneHandle_++;
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

void Engine::UnloadSceneObjects(Scene& scene) {
    auto roots = scene.roots_;
    for (GameObject* r : roots) {
        if (Object::Resolve(r->id())) DestroyNow(*r);
    }
    scene.isLoaded = false;
}

void Engine::NotifySceneLoaded(Scene& scene) {
    for (EngineSystem* s : systems_) s->SceneLoaded(scene);
}

void Engine::SetApplicationPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject* go) {
        for (auto& c : go->components()) {
            if (c->enabled()) targets.emplace_back(c.get());
        }
    });
    for (auto& r : targets) {
        if (Component* c = r.get()) Guarded(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SetApplicationFocus(bool focused) {
    std::vector<Ref<Component>> targets;
    ForEachObject([&](GameObject* go) {
        for (auto& c : go->components()) {
            if (c->enabled()) targets.emplace_back(c.get());
        }
    });
    for (auto& r : targets) {
        if (Component* c = r.get()) Guarded(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}
