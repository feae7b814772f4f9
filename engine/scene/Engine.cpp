#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/BlockPool.h"
#include "engine/core/Debug.h"
#include "engine/scene/GuardedHook.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Time.h"

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;

// c is null when the component left the list (was disabled or destroyed) before failing.
void ReportFault(const Component* c, const char* hook, const char* what) {
    std::string where = c ? fmt::format("{} on '{}'", c->type().name, c->name()) : "a component";
    if (what) {
        Debug::LogError("{} of {} failed: {}", hook, where, what);
    } else {
        Debug::LogError("{} of {} failed", hook, where);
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
        for (size_t i = 0; i < l.items.size(); ++i)
            slotOf(*l.items[i]) = static_cast<int>(i);
        l.holes = false;
    }
    template <class Call>
    static void Walk(List& l, const char* hook, Call call) {
        const size_t n = l.items.size();  // components added during the walk wait a frame
        // One guard around the pass instead of one per call keeps the loop tight; after a
        // fault the pass goes on with the next component.
        for (size_t i = 0; i < n; ++i) {
            try {
                for (; i < n; ++i) {
                    if (Component* c = l.items[i]) call(*c);
                }
            } catch (const std::exception& e) {
                ReportFault(l.items[i], hook, e.what());
            } catch (...) {
                ReportFault(l.items[i], hook, nullptr);
            }
        }
    }
};

// Running routines, in start order. An entry owns its coroutine frame; entries are only erased
// (and frames freed) while no routine runs, so a frame never disappears under its own feet.
struct Engine::Routines {
    // Kept small: the per-frame pass streams through all of them.
    struct Entry {
        uint64_t id = 0;
        Component* owner = nullptr;  // cleared before the owner goes away
        Routine routine;
        uint64_t child = 0;   // the routine this one awaits
        uint64_t parent = 0;  // the routine awaiting this one
        uint64_t setFixedStep = 0;
        std::unique_ptr<std::function<bool()>> predicate;  // WaitUntil only, so out of line
        float until = 0.f;
        int setFrame = 0;
        WaitKind kind = WaitKind::NextFrame;  // NextFrame too while it runs
        bool dead = false;
    };
    std::vector<Entry> entries;
    uint64_t nextId = 1;
    uint64_t fixedSteps = 0;
    size_t fixedWaiters = 0;  // live entries waiting for NextFixedStep
    bool resuming = false;
    bool hasDead = false;
    std::vector<Routine> doomed;  // kept between sweeps, which never nest

    // Entries stay sorted by id: appended in id order, erased in place. The hint is where the
    // entry was last seen; it is still there unless entries were erased since.
    size_t IndexOf(uint64_t id, size_t hint = SIZE_MAX) const {
        if (hint < entries.size() && entries[hint].id == id) return hint;
        auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                   [](const Entry& e, uint64_t v) { return e.id < v; });
        return it != entries.end() && it->id == id ? static_cast<size_t>(it - entries.begin())
                                                   : SIZE_MAX;
    }
    Entry* Find(uint64_t id) {
        size_t i = IndexOf(id);
        return i == SIZE_MAX ? nullptr : &entries[i];
    }

    // Frees the frames of ended routines. Their locals' destructors may call back into the
    // engine, so they run after the list is consistent again, with sweeping held off.
    void Sweep() {
        if (!hasDead || resuming) return;
        hasDead = false;
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].dead) {
                doomed.push_back(std::move(entries[i].routine));
            } else {
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
        resuming = true;
        doomed.clear();
        resuming = false;
    }
    void Kill(Entry& e) {
        if (e.dead) return;
        e.dead = true;
        hasDead = true;
        if (e.kind == WaitKind::NextFixedStep) --fixedWaiters;
        if (e.owner) --e.owner->routineCount_;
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
        // By index: an OnDestroy may open another scene record.
        for (size_t i = 0; i < e->scenes_.size(); ++i) {
            if (e->scenes_[i]->isLoaded) e->UnloadSceneObjects(*e->scenes_[i]);
        }
        e->FlushDestroys();
        for (EngineSystem* s : e->systems_)
            s->Reset();
        auto& rs = *e->routines_;
        for (auto& entry : rs.entries)
            rs.Kill(entry);
        rs.Sweep();
        e.reset();
    }
    // Every object is gone: the pools' chunks go back too, and the next objects start afresh.
    BlockPool::TrimAll();
    SceneManager::ResetState();
    Time::Reset();
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// ---------------------------------------------------------------------------------------------
// Frame loop

void Engine::Tick(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;  // also catches NaN
    if (paused_) {
        // In the background (a full-screen ad's screen, the home button) the game is frozen, as
        // on a phone: only the wall clock runs, and the systems that drive the foreground app
        // (the ad being watched, its drawing) keep going.
        Time::realtimeSinceStartup += dt;
        Time::unscaledDeltaTime = 0.f;
        Time::deltaTime = 0.f;
        for (EngineSystem* s : systems_)
            s->BeginFrame();
        if (paused_) {
            for (EngineSystem* s : systems_)
                s->Render();
            return;
        }
        dt = 0.f;  // back in the foreground: the game goes on from where it stopped
    }
    float scale = std::max(0.f, Time::timeScale);
    float scaled = dt * scale;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup += dt;
    Time::time += scaled;
    Time::deltaTime = scaled;  // what BeginFrame and Start see; FixedUpdate sees the step
    ++Time::frameCount;

    for (EngineSystem* s : systems_)
        s->BeginFrame();
    RunStarts();

    accumulator_ += scaled;
    const float fixed = std::max(1e-4f, Time::fixedDeltaTime);
    int steps = 0;
    while (accumulator_ >= fixed && steps < kMaxFixedStepsPerFrame) {
        Time::inFixedTimeStep = true;
        Time::deltaTime = fixed;
        Time::fixedTime += fixed;
        if (steps > 0) RunStarts();  // components made during the previous step
        RunFixedStep();
        accumulator_ -= fixed;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) accumulator_ = std::fmod(accumulator_, fixed);
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;

    for (EngineSystem* s : systems_)
        s->LatchInput();
    RunStarts();
    Lists::Walk(lists_->update, "Update", [](Component& c) { c.Update(); });
    RunInvokes();
    ResumeRoutines(false);
    for (EngineSystem* s : systems_)
        s->AfterRoutines();
    Lists::Walk(lists_->late, "LateUpdate", [](Component& c) { c.LateUpdate(); });
    for (EngineSystem* s : systems_)
        s->LateFrame();
    for (EngineSystem* s : systems_)
        s->Render();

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
    for (EngineSystem* s : systems_)
        s->FixedStep();
    ++routines_->fixedSteps;
    ResumeRoutines(true);
}

void Engine::RunStarts() {
    while (!pendingStart_.empty()) {
        auto lease = startLists_.Take();
        std::vector<Ref<Component>>& batch = *lease;
        batch.swap(pendingStart_);  // starts asked for by these Start hooks wait for the next round
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c || c->started_ || !c->enabledInWorld_) continue;
            c->started_ = true;
            GuardedHook(*c, "Start", [&] { c->Start(); });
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
        GuardedHook(*owner, method.c_str(), [&] { m->call(*owner); });
    }
    std::erase_if(list, [](const Invokes::Entry& e) { return e.dead; });
}

void Engine::ScheduleInvoke(Component& owner, std::string_view method, float delay, float repeat) {
    if (!owner.type().FindMethod(method)) {
        // Said at the call, where the mistake is, rather than when the delay runs out.
        Debug::LogError("Invoke: {} has no registered method '{}'", owner.type().name, method);
        return;
    }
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
    e.routine = std::move(routine);
    uint64_t id = e.id;
    rs.entries.push_back(std::move(e));
    ++owner.routineCount_;
    // Runs at once up to its first wait, like a plain call would.
    ResumeEntry(rs.entries.size() - 1);
    return {id};
}

void Engine::StepRoutine(uint64_t id) {
    size_t i = routines_->IndexOf(id);
    if (i != SIZE_MAX && !routines_->entries[i].dead) ResumeEntry(i);
}

void Engine::ResumeEntry(size_t index) {
    auto& rs = *routines_;
    const bool outer = !rs.resuming;
    rs.resuming = true;
    // Awaiting another routine moves on to it, and a routine that ends hands back to the one
    // awaiting it, all in this loop rather than by recursion.
    while (index != SIZE_MAX) {
        Routines::Entry& e = rs.entries[index];
        if (e.kind == WaitKind::NextFixedStep) --rs.fixedWaiters;
        e.kind = WaitKind::NextFrame;
        e.routine.handle().resume();
        index = FileWait(index);
    }
    if (outer) rs.resuming = false;
}

size_t Engine::FileWait(size_t index) {
    // Only called while resuming, when nothing is erased: the index still names the entry,
    // though the list may have grown (and moved) if the routine started others.
    auto& rs = *routines_;
    Routines::Entry* e = &rs.entries[index];
    if (e->dead) return SIZE_MAX;  // stopped from inside (its object switched off, destroyed, …)
    Routine::Handle h = e->routine.handle();
    if (h.done()) {
        rs.Kill(*e);
        if (!e->parent) return SIZE_MAX;
        size_t p = rs.IndexOf(e->parent);
        if (p == SIZE_MAX) return SIZE_MAX;
        const Routines::Entry& caller = rs.entries[p];
        if (caller.dead || caller.kind != WaitKind::Child || caller.child != e->id) return SIZE_MAX;
        return p;  // the caller goes on in the same frame its child ended
    }
    WaitRequest& w = h.promise().wait;
    e->kind = w.kind;
    e->setFrame = Time::frameCount;
    switch (w.kind) {
        case WaitKind::NextFrame:
            break;
        case WaitKind::Seconds:
            e->until = Time::time + w.seconds;
            break;
        case WaitKind::SecondsRealtime:
            e->until = Time::realtimeSinceStartup + w.seconds;
            break;
        case WaitKind::Until:
            e->predicate = std::make_unique<std::function<bool()>>(std::move(w.until));
            break;
        case WaitKind::NextFixedStep:
            e->setFixedStep = rs.fixedSteps;
            ++rs.fixedWaiters;
            break;
        case WaitKind::Child: {
            std::shared_ptr<Routine> child = std::move(w.child);
            if (!child || child->done()) return index;  // nothing to wait for: go on at once
            Routines::Entry ce;
            ce.id = rs.nextId++;
            ce.owner = e->owner;
            ce.routine = std::move(*child);
            ce.parent = e->id;
            e->child = ce.id;
            if (ce.owner) ++ce.owner->routineCount_;
            rs.entries.push_back(std::move(ce));
            return rs.entries.size() - 1;  // the child starts at once
        }
    }
    return SIZE_MAX;
}

void Engine::ResumeRoutines(bool fixedStep) {
    auto& rs = *routines_;
    if (fixedStep && rs.fixedWaiters == 0) return;  // most steps: nobody waits for one
    const bool outer = !rs.resuming;
    rs.resuming = true;
    const int frame = Time::frameCount;
    const size_t n = rs.entries.size();  // routines started meanwhile wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        Routines::Entry& e = rs.entries[i];
        if (e.dead) continue;
        bool ready = false;
        if (fixedStep) {
            ready = e.kind == WaitKind::NextFixedStep && e.setFixedStep < rs.fixedSteps;
        } else if (e.setFrame < frame) {
            switch (e.kind) {
                case WaitKind::NextFrame: {
                    // The common case, kept inline: a routine that waits a frame at a time.
                    Routine::Handle h = e.routine.handle();
                    h.resume();
                    const Routines::Entry& cur = rs.entries[i];
                    if (!cur.dead && !h.done() && h.promise().wait.kind == WaitKind::NextFrame) {
                        rs.entries[i].setFrame = frame;
                        continue;
                    }
                    size_t next = FileWait(i);
                    if (next != SIZE_MAX) ResumeEntry(next);
                    continue;
                }
                case WaitKind::Seconds:
                    ready = Time::time >= e.until;
                    break;
                case WaitKind::SecondsRealtime:
                    ready = Time::realtimeSinceStartup >= e.until;
                    break;
                case WaitKind::Until: {
                    // The entry may move while the predicate runs; what it points at does not.
                    std::function<bool()>* pred = e.predicate.get();
                    bool result = true;
                    if (pred && *pred && e.owner) {
                        GuardedHook(*e.owner, "WaitUntil", [&] { result = (*pred)(); });
                    }
                    ready = result && !rs.entries[i].dead;
                    break;
                }
                case WaitKind::Child: {
                    // Normally the child hands back when it ends; this covers a child that
                    // was stopped on its own.
                    const Routines::Entry* c = rs.Find(e.child);
                    ready = !c || c->dead;
                    break;
                }
                case WaitKind::NextFixedStep:
                    break;
            }
        }
        if (ready) ResumeEntry(i);
    }
    if (outer) {
        rs.resuming = false;
        rs.Sweep();
    }
}

void Engine::StopRoutine(Coroutine routine) {
    // Stopping a routine also ends the ones it is awaiting.
    auto& rs = *routines_;
    for (uint64_t id = routine.id; id;) {
        Routines::Entry* e = rs.Find(id);
        if (!e || e->dead) break;
        rs.Kill(*e);
        id = e->kind == WaitKind::Child ? e->child : 0;
    }
    rs.Sweep();
}

void Engine::StopRoutines(Component& owner) {
    if (owner.routineCount_ <= 0) return;
    for (auto& e : routines_->entries) {
        if (e.owner == &owner && !e.dead) {
            routines_->Kill(e);
            e.owner = nullptr;
        }
    }
    owner.routineCount_ = 0;
    routines_->Sweep();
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
    for (GameObject* r : roots)
        CollectSubtree(*r, all);
    for (GameObject* go : all)
        go->building_ = false;
    for (GameObject* r : roots) {
        GameObject* parent = r->transform_->parentObject();
        bool parentActive = parent ? parent->activeInHierarchy_ : true;
        if (r->activeSelf_ && parentActive) Activate(*r);
    }
}

void Engine::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) const {
    out.push_back(&go);
    for (Transform* c : go.transform_->children())
        CollectSubtree(*c->gameObject(), out);
}

Component* Engine::Attach(GameObject& go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = &go;
    go.components_.push_back(std::move(c));
    if (go.activeInHierarchy_ && !go.building_) {
        raw->awoken_ = true;
        const ObjectId cid = raw->id();
        GuardedHook(*raw, "Awake", [&] { raw->Awake(); });
        if (Object::Resolve(cid) != raw) return nullptr;  // Awake destroyed it (or its object)
        if (raw->enabled_ && !raw->enabledInWorld_ && go.activeInHierarchy_) EnableComponent(*raw);
        if (Object::Resolve(cid) != raw) return nullptr;
    }
    return raw;
}

void Engine::EnableComponent(Component& c) {
    if (c.destroying_) return;  // a hook of a dying component cannot bring it back
    c.enabledInWorld_ = true;
    if (c.callbacks_ & component_detail::kUpdate) Lists::Add(lists_->update, &c, c.updateSlot_);
    if (c.callbacks_ & component_detail::kFixedUpdate) Lists::Add(lists_->fixed, &c, c.fixedSlot_);
    if (c.callbacks_ & component_detail::kLateUpdate) Lists::Add(lists_->late, &c, c.lateSlot_);
    if (!c.started_) pendingStart_.emplace_back(&c);
    GuardedHook(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledInWorld_) return;
    DropFromLists(c);
    GuardedHook(c, "OnDisable", [&] { c.OnDisable(); });
}

void Engine::DropFromLists(Component& c) {
    c.enabledInWorld_ = false;
    Lists::Remove(lists_->update, c.updateSlot_);
    Lists::Remove(lists_->fixed, c.fixedSlot_);
    Lists::Remove(lists_->late, c.lateSlot_);
}

void Engine::Activate(GameObject& root) {
    // Which objects turn active: those whose own flag is on, below objects that are.
    // Held by id: a hook may destroy one of them before its turn.
    auto lease = idLists_.Take();
    std::vector<ObjectId>& turning = *lease;
    auto walk = [&](GameObject& go, auto& self) -> void {
        if (!go.activeSelf_ || go.activeInHierarchy_) return;
        go.activeInHierarchy_ = true;
        turning.push_back(go.id());
        for (Transform* c : go.transform_->children())
            self(*c->gameObject(), self);
    };
    walk(root, walk);
    for (ObjectId id : turning) {
        auto* go = static_cast<GameObject*>(Object::Resolve(id));
        if (!go || !go->activeInHierarchy_) continue;  // gone, or switched off by an earlier hook
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroying_) continue;
            if (!c->awoken_) {
                const ObjectId cid = c->id();
                c->awoken_ = true;
                GuardedHook(*c, "Awake", [&] { c->Awake(); });
                // Awake may have destroyed its own object, or itself, outright.
                if (Object::Resolve(id) != go) break;
                if (Object::Resolve(cid) != c) {
                    --i;  // the list closed up over it
                    continue;
                }
            }
            if (!go->activeInHierarchy_) break;
            if (c->enabled_ && !c->enabledInWorld_) {
                const ObjectId cid = c->id();
                EnableComponent(*c);
                if (Object::Resolve(id) != go) break;  // so may OnEnable
                if (Object::Resolve(cid) != c) --i;
            }
        }
    }
}

void Engine::Deactivate(GameObject& root) {
    auto lease = idLists_.Take();
    std::vector<ObjectId>& turning = *lease;
    auto walk = [&](GameObject& go, auto& self) -> void {
        if (!go.activeInHierarchy_) return;
        go.activeInHierarchy_ = false;
        turning.push_back(go.id());
        for (Transform* c : go.transform_->children())
            self(*c->gameObject(), self);
    };
    walk(root, walk);
    for (ObjectId id : turning) {
        // OnDisable may destroy its component, its object or a parent at once.
        for (size_t i = 0;; ++i) {
            auto* go = static_cast<GameObject*>(Object::Resolve(id));
            if (!go || i >= go->components_.size()) break;
            Component* c = go->components_[i].get();
            const ObjectId cid = c->id();
            DisableComponent(*c);
            if (Object::Resolve(cid) == c) {
                StopRoutines(*c);
            } else {
                --i;  // the list closed up over it
            }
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

namespace {
// Searched from the back: unloads remove the last entry each time, which keeps them linear.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

void Engine::RemoveFromParentList(GameObject& go) {
    Transform* t = go.transform_;
    if (t->parent_) {
        EraseOne(t->parent_->children_, t);
    } else if (go.scene_) {
        EraseOne(go.scene_->roots_, &go);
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
        for (GameObject* o : all)
            o->scene_ = scene;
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
        auto lease = idLists_.Take();
        std::vector<ObjectId>& batch = *lease;
        // Copied, not swapped: each list keeps the room it grew.
        batch.assign(destroyQueue_.begin(), destroyQueue_.end());
        destroyQueue_.clear();
        for (ObjectId id : batch)
            DestroyImmediate(Object::Resolve(id));
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject_;
    if (&c == go.transform_) {
        Debug::LogWarning("a Transform cannot be destroyed on its own ('{}')", go.name);
        return;
    }
    if (c.destroying_) return;  // a hook of its own asked again
    c.destroying_ = true;
    // A hook may destroy the component's object (or a parent) outright, which frees the
    // component: after each hook it is looked up again, never touched through `c` blindly.
    const ObjectId cid = c.id();
    const ObjectId goId = go.id();
    DisableComponent(c);
    if (Object::Resolve(cid) != &c) return;
    if (c.awoken_) {
        c.awoken_ = false;  // OnDestroy runs once, also when its object goes at once
        GuardedHook(c, "OnDestroy", [&] { c.OnDestroy(); });
        if (Object::Resolve(cid) != &c) return;
    }
    DropFromLists(c);  // a hook may have switched it back on
    StopRoutines(c);
    CancelInvokes(c, {});
    auto* owner = static_cast<GameObject*>(Object::Resolve(goId));
    if (!owner) return;
    auto it = std::find_if(owner->components_.begin(), owner->components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != owner->components_.end()) owner->components_.erase(it);
}

void Engine::DestroyNow(GameObject& root) {
    // Hooks below may destroy any of these (the root too), so they are held by id.
    const ObjectId rootId = root.id();
    auto objectLease = objectLists_.Take();
    auto idLease = idLists_.Take();
    std::vector<GameObject*>& all = *objectLease;
    std::vector<ObjectId>& ids = *idLease;
    CollectSubtree(root, all);
    for (GameObject* go : all)
        ids.push_back(go->id());
    if (root.activeInHierarchy_) Deactivate(root);
    for (ObjectId id : ids) {
        if (auto* go = static_cast<GameObject*>(Object::Resolve(id))) {
            for (auto& c : go->components_)
                c->destroying_ = true;  // hooks from here on cannot wake, enable or re-destroy it
        }
    }
    for (ObjectId id : ids) {
        for (size_t i = 0;; ++i) {
            auto* go = static_cast<GameObject*>(Object::Resolve(id));
            if (!go || i >= go->components_.size()) break;
            Component* c = go->components_[i].get();
            const ObjectId cid = c->id();
            // Still enabled when the destroy came from inside the deactivation walk.
            if (c->enabledInWorld_) DisableComponent(*c);
            if (Object::Resolve(cid) == c && c->awoken_) {
                c->awoken_ = false;  // OnDestroy runs once even if a hook destroys it again
                GuardedHook(*c, "OnDestroy", [&] { c->OnDestroy(); });
            }
            if (Object::Resolve(cid) != c) --i;  // the list closed up over it
        }
    }
    if (!Object::Resolve(rootId)) return;  // a hook destroyed it already
    for (EngineSystem* s : systems_)
        s->ObjectDestroyed(root);
    if (!Object::Resolve(rootId)) return;
    // Hooks may have re-parented children away; delete what is below the root now. No hook
    // runs from here on.
    all.clear();
    CollectSubtree(root, all);
    RemoveFromParentList(root);
    for (GameObject* go : all) {
        for (auto& c : go->components_) {
            DropFromLists(*c);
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
    MoveToScene(*obj, *ddol_);
}

bool Engine::MoveToScene(GameObject& obj, Scene& scene) {
    if (obj.transform_->parent_ || !scene.isLoaded) return false;
    if (obj.scene_ == &scene) return true;
    RemoveFromParentList(obj);
    scene.roots_.push_back(&obj);
    auto lease = objectLists_.Take();
    std::vector<GameObject*>& all = *lease;
    CollectSubtree(obj, all);
    for (GameObject* o : all)
        o->scene_ = &scene;
    return true;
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
    std::vector<ObjectId> roots;
    for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it)
        roots.push_back((*it)->id());
    for (ObjectId id : roots) {
        if (auto* r = static_cast<GameObject*>(Object::Resolve(id))) DestroyNow(*r);
    }
    scene.isLoaded = false;
}

void Engine::NotifySceneLoaded(Scene& scene) {
    for (EngineSystem* s : systems_)
        s->SceneLoaded(scene);
}

namespace {
// Every enabled component of the loaded scenes, held by handle: a hook may destroy others.
template <class F>
void ForEachEnabled(const Engine& engine, const char* hook, F&& call) {
    std::vector<Ref<Component>> targets;
    engine.ForEachObject([&](GameObject* go) {
        for (auto& c : go->components()) {
            if (c->enabled()) targets.emplace_back(c.get());
        }
    });
    for (auto& r : targets) {
        if (Component* c = r.get()) GuardedHook(*c, hook, [&] { call(*c); });
    }
}
}  // namespace

void Engine::SetApplicationPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ForEachEnabled(*this, "OnApplicationPause",
                   [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetApplicationFocus(bool focused) {
    ForEachEnabled(*this, "OnApplicationFocus",
                   [&](Component& c) { c.OnApplicationFocus(focused); });
}
