#pragma once
// A 20×20 floor (top at y = 0) with a wall across the middle: 1 wide along x, 12 long along z,
// so walking from x = -5 to x = 5 at z = 0 means going round one of its ends.

#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/scene/EngineTest.h"

class NavWorldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Get().AddSystem(&NavSystem::Instance());
    }

    static NavMeshSource* AddBox(const char* name, NavMeshSourceKind kind, Vector3 position,
                                 Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* s = go->AddComponent<NavMeshSource>();
        s->kind = kind;
        s->size = size;
        return s;
    }

    // Returns the surface; the mesh is baked unless build is false.
    NavMeshSurface* MakeWorld(bool build = true) {
        floor = AddBox("Floor", NavMeshSourceKind::Walkable, {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
        wall = AddBox("Wall", NavMeshSourceKind::Obstacle, {0.f, 1.f, 0.f}, {1.f, 2.f, 12.f});
        surface = GameObject::Create("NavSurface")->AddComponent<NavMeshSurface>();
        if (build) {
            EXPECT_TRUE(surface->Build());
        }
        return surface;
    }

    NavMeshSource* floor = nullptr;
    NavMeshSource* wall = nullptr;
    NavMeshSurface* surface = nullptr;
};
