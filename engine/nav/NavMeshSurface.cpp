/*
 * Gathers the enabled source boxes, bakes them with this surface's settings and hands the mesh to
 * NavSystem, which owns it from then on. The surface keeps no mesh of its own: whether it has data
 * is decided by asking NavSystem who the current owner is. Destroying the surface goes through the
 * same ownership test before anything is dropped.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Debug.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Engine.h"

bool NavMeshSurface::Build() {
    std::vector<NavMeshBuildBox> boxes;
    auto collect = [&](GameObject* go) {
        for (NavMeshSource* s : go->GetComponents<NavMeshSource>()) {
            if (s->enabled()) boxes.push_back(s->ToBuildBox());
        }
    };
    if (collectChildrenOnly) {
        for (NavMeshSource* s : GetComponentsInChildren<NavMeshSource>()) {
            if (s->enabled()) boxes.push_back(s->ToBuildBox());
        }
    } else {
        Engine::Get().ForEachObject(collect);
    }
    std::string error;
    std::unique_ptr<NavMeshData> data = NavMeshData::Build(settings(), boxes, error);
    if (!data) {
        Debug::LogWarning("NavMeshSurface '{}': navigation mesh not built: {}", name(), error);
        return false;
    }
    // Passing this as owner is what lets RemoveData and hasData recognise the mesh later; a mesh
    // installed by another surface is replaced here.
    NavSystem::Instance().SetMesh(std::move(data), this);
    return true;
}

void NavMeshSurface::RemoveData() {
    // Another surface may have baked since, and without the owner test destroying this one would
    // drop that newer mesh.
    if (NavSystem::Instance().owner() == this) NavSystem::Instance().ClearMesh();
}

bool NavMeshSurface::hasData() const {
    return NavSystem::Instance().owner() == this && NavSystem::Instance().mesh() != nullptr;
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    NavMeshBuildSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    return s;
}

void NavMeshSurface::OnDestroy() {
    RemoveData();
}

void NavMeshSurface::Describe(TypeBuilder<NavMeshSurface>& t) {
    t.Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("collectChildrenOnly", &NavMeshSurface::collectChildrenOnly)
        .Field("buildOnSceneLoad", &NavMeshSurface::buildOnSceneLoad)
        .Method("Build", &NavMeshSurface::BuildFromContent);
}
