/*
 * On Awake, runs the insect markers and then the fruit markers through one shared routine, each
 * list with its own template table. The table turns a marker's form into a template, which is
 * instantiated at the marker's position and rotation and then put under the container. With
 * spawnObjects off nothing is created.
 */
#include "game/flow/LevelObjectsPlacer.h"

#include "engine/core/Debug.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void LevelObjectsPlacer::Awake() {
    if (!spawnObjects) return;
    Spawn(dataHolder, insectData);
    Spawn(fruitDataHolder, fruitData);
}

void LevelObjectsPlacer::Spawn(const InsectDataHolder& holder,
                               const std::vector<SpawnData>& points) {
    Transform* parent = Insectcontainer ? Insectcontainer.get() : transform();
    for (const SpawnData& p : points) {
        // A marker left empty in the layout would put the creature at the origin: skip it.
        if (!p.spawnPos) {
            Debug::LogWarning("LevelObjectsPlacer {}: a spawn point is not set", name());
            continue;
        }
        Prefab prefab = holder.GetObject(p.levelType);
        // A form without a record falls back to the first one, so this is empty only when the
        // table has no records or the chosen record has no template. The marker is then passed
        // over without a log line.
        if (!prefab) continue;
        GameObject* go = Instantiate(prefab, p.spawnPos->position(), p.spawnPos->rotation());
        if (go) go->transform()->SetParent(parent, true);
    }
}

void SpawnData::Describe(TypeBuilder<SpawnData>& t) {
    t.Field("levelType", &SpawnData::levelType).Field("spawnPos", &SpawnData::spawnPos);
}

void LevelObjectsPlacer::Describe(TypeBuilder<LevelObjectsPlacer>& t) {
    t.Field("spawnObjects", &LevelObjectsPlacer::spawnObjects)
        .Field("dataHolder", &LevelObjectsPlacer::dataHolder)
        .Field("fruitDataHolder", &LevelObjectsPlacer::fruitDataHolder)
        .Field("endPointAttachedTarget", &LevelObjectsPlacer::endPointAttachedTarget)
        .Field("Insectcontainer", &LevelObjectsPlacer::Insectcontainer)
        .Field("insectData", &LevelObjectsPlacer::insectData)
        .Field("fruitData", &LevelObjectsPlacer::fruitData);
}
