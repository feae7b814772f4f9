/*
 * Keeps one current mesh together with a weak link to the surface that baked it, plus a list of
 * agents to step each frame. Replacing or dropping the mesh through SetMesh, ClearMesh or Reset
 * raises the generation counter. Loading a scene builds its surfaces, and each successful build
 * comes back in through SetMesh.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

NavSystem& NavSystem::Instance() {
    static NavSystem instance;
    return instance;
}

const NavMeshData* NavSystem::mesh() const {
    // The owner may have been destroyed without its OnDestroy reaching us (engine reset).
    if (hadOwner_ && !owner_) return nullptr;
    return mesh_.get();
}

NavMeshSurface* NavSystem::owner() const {
    return owner_.get();
}

void NavSystem::SetMesh(std::unique_ptr<NavMeshData> mesh, NavMeshSurface* owner) {
    mesh_ = std::move(mesh);
    owner_ = Ref<NavMeshSurface>(owner);
    // Remembered apart from owner_, which reads null both for a mesh installed without an owner
    // and for one whose surface has died; mesh() must hide only the second.
    hadOwner_ = owner != nullptr;
    warnedNoMesh_ = false;
    ++generation_;
}

void NavSystem::ClearMesh() {
    mesh_.reset();
    owner_.Reset();
    hadOwner_ = false;
    ++generation_;
}

void NavSystem::AddAgent(NavMeshAgent& agent) {
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) {
        agents_.push_back(Ref<NavMeshAgent>(&agent));
    }
}

void NavSystem::RemoveAgent(NavMeshAgent& agent) {
    // Entries whose agent is already gone are swept out along the way.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return !r || r == &agent; });
}

void NavSystem::WarnNoMesh(const char* what) {
    if (warnedNoMesh_) return;
    warnedNoMesh_ = true;
    Debug::LogWarning("{}: there is no navigation mesh in the scene (add a NavMeshSurface)", what);
}

void NavSystem::AfterRoutines() {
    // Agents enabled or disabled by another agent's step join or leave from the next frame.
    const std::vector<Ref<NavMeshAgent>> agents = agents_;
    for (const Ref<NavMeshAgent>& ref : agents) {
        // Tested right before each step, because an earlier agent's step may have destroyed or
        // disabled this one since the copy was made.
        if (NavMeshAgent* agent = ref.get(); agent && agent->isActiveAndEnabled()) {
            agent->Step(Time::deltaTime);
        }
    }
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
}

void NavSystem::SceneLoaded(Scene& scene) {
    std::vector<NavMeshSurface*> surfaces;
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (NavMeshSurface* s : root->GetComponentsInChildren<NavMeshSurface>()) {
            if (s->enabled() && s->buildOnSceneLoad) surfaces.push_back(s);
        }
    }
    // With several surfaces, each successful build replaces the one before, so the last to succeed
    // stays current.
    for (NavMeshSurface* s : surfaces)
        s->Build();
}

void NavSystem::Reset() {
    mesh_.reset();
    owner_.Reset();
    hadOwner_ = false;
    // Counts on instead of returning to 0, so a generation number remembered from before the reset
    // does not match again.
    ++generation_;
    warnedNoMesh_ = false;
    agents_.clear();
}
