#pragma once
// Copies of prefabs kept for reuse, for the effects and short-lived spawns a level makes all
// the time: making a copy builds it from its content, reusing one only switches it back on.
//
// Spawn wakes a copy of the prefab that is switched off (its OnEnable runs again; Awake and
// Start do not) or makes a new one, and switches it off again `lifetime` seconds later (game
// time). A copy is free as soon as it is switched off, by the pool or by itself. Copies are
// root objects kept over scene loads, so the next level reuses them; a load switches them all
// off. A destroyed copy is simply replaced. Install once:
// Engine::Get().AddSystem(&PrefabPool::Instance()).

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/Prefab.h"

class GameObject;

class PrefabPool final : public EngineSystem {
public:
    static PrefabPool& Instance();

    // Null when the prefab is empty or cannot be built.
    GameObject* Spawn(const Prefab& prefab, const Vector3& position, float lifetime);
    // Copies of the prefab alive now, switched on or off.
    size_t copyCount(const Prefab& prefab) const;

    void AfterRoutines() override;
    void SceneLoaded(Scene&) override;
    void Reset() override;

private:
    struct Copy {
        Ref<GameObject> object;
        float until = 0.f;  // game time it is switched off at
        bool timed = false;
    };
    struct Group {
        Prefab prefab;
        std::vector<Copy> copies;
    };
    size_t GroupOf(const Prefab& prefab);

    std::vector<Group> groups_;
};
