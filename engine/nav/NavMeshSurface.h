#pragma once
// Bakes the navigation mesh from the NavMeshSource boxes of the loaded scenes (or of its own
// children only) and makes it the current mesh for NavMesh queries and agents. Scenes that
// carry one get their mesh when they finish loading; Build() re-bakes after the level moved.

#include "engine/nav/NavMeshData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class NavMeshSurface : public Component {
public:
    // Voxel size: smaller follows edges more closely and costs more to bake.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // The walker the mesh is made for: it keeps agentRadius from walls, needs agentHeight of
    // headroom, steps up agentMaxClimb and walks slopes up to agentMaxSlope degrees.
    float agentRadius = 0.5f;
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.f;
    bool collectChildrenOnly = false;
    bool buildOnSceneLoad = true;

    // Bakes now and installs the result; false (with a warning) when nothing walkable was found,
    // in which case the previous mesh stays.
    bool Build();
    // Drops the mesh if it is this surface's.
    void RemoveData();
    bool hasData() const;

    NavMeshBuildSettings settings() const;

    void OnDestroy() override;

    static void Describe(TypeBuilder<NavMeshSurface>& t);

private:
    void BuildFromContent() { Build(); }  // the content's "Build" method has no result
};
