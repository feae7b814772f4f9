#pragma once
// Holds the current navigation mesh, bakes the surfaces of a scene when it loads, and walks
// every enabled NavMeshAgent once per frame after the routines ran (so a destination set in
// Update is planned that same frame and reads as pending until then).
//
// Install once: Engine::Get().AddSystem(&NavSystem::Instance());

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nav/NavMeshData.h"
#include "engine/scene/EngineSystem.h"

class NavMeshAgent;
class NavMeshSurface;

class NavSystem final : public EngineSystem {
public:
    static NavSystem& Instance();

    const NavMeshData* mesh() const;
    NavMeshSurface* owner() const;
    // Bumped whenever the mesh is replaced or dropped, so agents re-place themselves.
    int generation() const { return generation_; }
    void SetMesh(std::unique_ptr<NavMeshData> mesh, NavMeshSurface* owner);
    void ClearMesh();

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    // "No mesh" is said once until a mesh appears, not every frame for every agent.
    void WarnNoMesh(const char* what);

    void AfterRoutines() override;
    void SceneLoaded(Scene& scene) override;
    void Reset() override;

private:
    NavSystem() = default;

    std::unique_ptr<NavMeshData> mesh_;
    Ref<NavMeshSurface> owner_;
    bool hadOwner_ = false;  // a mesh without an owner (tools, tests) stays until cleared
    int generation_ = 0;
    bool warnedNoMesh_ = false;
    std::vector<Ref<NavMeshAgent>> agents_;
};
