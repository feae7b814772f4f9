#pragma once
// Fills a layout with insects and fruit at marked points when it is created, so a designer
// places markers instead of copies of every creature.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/flow/InsectDataHolder.h"
#include "game/flow/LevelType.h"

class Transform;
template <class T>
class TypeBuilder;

struct SpawnData {
    LevelType levelType = LevelType::Level1;
    Ref<Transform> spawnPos;

    static void Describe(TypeBuilder<SpawnData>& t);
};

class LevelObjectsPlacer : public Component {
public:
    bool spawnObjects = true;
    InsectDataHolder dataHolder;            // insects
    InsectDataHolder fruitDataHolder;       // fruit
    Ref<Transform> endPointAttachedTarget;  // where the shared end point stands in this layout
    Ref<Transform> Insectcontainer;         // parent of everything spawned; empty: the placer
    std::vector<SpawnData> insectData;
    std::vector<SpawnData> fruitData;

    void Awake() override;

    static void Describe(TypeBuilder<LevelObjectsPlacer>& t);

private:
    void Spawn(const InsectDataHolder& holder, const std::vector<SpawnData>& points);
};
