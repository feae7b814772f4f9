/*
 * Tests spawning from marker lists: each record names a type and a marker, the data holder turns
 * the type into a prefab, and the placer creates it at the marker's position. The placer does its
 * work when its object becomes active, so the tests fill in the fields first and activate last.
 * Results can be read straight away, without a frame.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/flow/InsectDataHolder.h"
#include "game/flow/LevelObjectsPlacer.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

struct LevelObjectsPlacerTest : FlowTest {
    static InsectDataHolder Holder() {
        InsectDataHolder h;
        // The order matters: the first record, Bug, is also the answer for types that are not
        // listed.
        h.insectData = {{Resources::Load("Bug"), LevelType::Level3},
                        {Resources::Load("Apple"), LevelType::Level7}};
        return h;
    }
    static Transform* Marker(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
};

TEST_F(LevelObjectsPlacerTest, GetObjectFallsBackToTheFirstRecord) {
    InsectDataHolder h = Holder();
    EXPECT_EQ(h.GetObject(LevelType::Level7).name(), "Apple");
    EXPECT_EQ(h.GetObject(LevelType::Level3).name(), "Bug");
    EXPECT_EQ(h.GetObject(LevelType::Level35).name(), "Bug");
    // With no records there is nothing to fall back to, so the result is an empty handle.
    EXPECT_FALSE(InsectDataHolder{}.GetObject(LevelType::Level1));
}

TEST_F(LevelObjectsPlacerTest, SpawnsInsectsThenFruitAtTheirMarkersUnderTheContainer) {
    GameObject* layout = GameObject::Create("Layout");
    // Activation triggers the spawning, so the holders and marker lists must be complete before
    // the object is switched on.
    layout->SetActive(false);
    auto* placer = layout->AddComponent<LevelObjectsPlacer>();
    placer->dataHolder = Holder();
    placer->fruitDataHolder = Holder();
    placer->insectData = {{LevelType::Level3, Marker("A", {1, 0, 10})},
                          {LevelType::Level3, nullptr}};  // an empty marker is skipped
    placer->fruitData = {{LevelType::Level7, Marker("B", {-1, 0, 20})}};
    layout->SetActive(true);

    const auto& spawned = layout->transform()->children();  // no container: under the placer
    // Three records are given and one has a null marker, which leaves two children, the insect
    // before the fruit.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0]->gameObject()->name, "Bug");
    EXPECT_EQ(spawned[0]->position(), Vector3(1, 0, 10));
    EXPECT_EQ(spawned[1]->gameObject()->name, "Apple");
    EXPECT_EQ(spawned[1]->position(), Vector3(-1, 0, 20));

    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* idle = off->AddComponent<LevelObjectsPlacer>();
    // Holder, marker and container are all usable here, so this switch alone accounts for the
    // empty container.
    idle->spawnObjects = false;
    idle->dataHolder = Holder();
    idle->insectData = {{LevelType::Level3, Marker("C", {0, 0, 0})}};
    GameObject* container = GameObject::Create("Container");
    idle->Insectcontainer = container->transform();
    off->SetActive(true);
    EXPECT_TRUE(container->transform()->children().empty());
}

}  // namespace
