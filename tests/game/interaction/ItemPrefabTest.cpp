/*
 * Loads the item prefabs from the content folder and plays them against an insect rig with the
 * physics system running, so contacts come from the prefabs' own colliders and not from handlers
 * called by hand. Suite setup registers the types and empties the resource cache before a prefab
 * is loaded, and each test's setup adds physics to the engine. A test then builds the rig,
 * instantiates items along z, puts the insect on them and runs fixed steps before it reads the
 * bar, the active flags or an event counter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/JumpTrigger.h"
#include "tests/game/player/CompletionRig.h"
#include "tests/game/player/PlayerTest.h"

namespace {

struct ItemPrefabTest : PlayerTest {
    static void SetUpTestSuite() {
        // Registering twice is harmless, so this holds once the shared lists grow.
        RegisterAllTypes(Registry::Get());
        RegisterPhysicsTypes(Registry::Get());
        // Suites that swap the content folder may leave its build list (layer names) behind.
        BuildList::Reload();
        Resources::ClearCache();
    }
    void SetUp() override {
        PlayerTest::SetUp();
        Engine::Get().AddSystem(&PhysicsSystem::Instance());
        GameController::gameState = GameState::Gameplay;
    }
    void TearDown() override {
        // A test's jump handler holds a reference to a local counter, so it must be gone before
        // another test can raise the event.
        InteractSyetem::JumpTrigger::onJumpTrigger.Clear();
        PlayerTest::TearDown();
    }
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(Time::fixedDeltaTime);
    }
    // The insect as the game arranges it: tagged, kinematic body, solid capsule.
    static CompletionRig Player(int stage) {
        CompletionRig r = CompletionRig::Build(stage);
        r.c().gameObject()->tag = "Player";
        r.body->radius = 0.45f;
        r.body->height = 2.2f;
        // Axis 2 is z, the line along which the tests place their items: the capsule reaches 1.1
        // each way along it and 0.45 sideways.
        r.body->direction = 2;
        Steps(1);
        return r;
    }
    // Sets the position outright, with nothing swept in between. Contacts show up only in the
    // steps that follow, so call Steps before checking results.
    static void MoveTo(CompletionRig& r, const Vector3& p) { r.c().transform()->SetPosition(p); }
};

TEST_F(ItemPrefabTest, EveryItemTemplateLoadsCleanly) {
    namespace fs = std::filesystem;
    int checked = 0;
    for (const auto& entry :
         fs::directory_iterator(Resources::ContentRoot() / "prefabs" / "Items")) {
        std::string name = "Items/" + entry.path().stem().string();
        std::vector<std::string> errors;
        EXPECT_TRUE(ContentLoader::ValidatePrefab(name, errors))
            << name << ": " << (errors.empty() ? "" : errors[0]);
        ++checked;
    }
    // A floor of 110 entries, since an empty or half-filled folder would otherwise pass the loop
    // without checking much.
    EXPECT_GE(checked, 35 * 3 + 5);
}

TEST_F(ItemPrefabTest, FoodIsEatenAndABiggerCreatureHurtsThroughRealContacts) {
    CompletionRig r = Player(3);
    r.bar->SetFillAmount(0.5f);
    GameObject* food =
        Instantiate(Resources::Load("Items/Food03"), {0, 0, 10}, Quaternion::identity());
    GameObject* bug =
        Instantiate(Resources::Load("Items/Creature04"), {0, 0, 20}, Quaternion::identity());
    ASSERT_TRUE(food && bug);
    Steps(1);
    EXPECT_EQ(food->transform()->Find("Label/Number")->GetComponent<Text>()->text, "03");
    MoveTo(r, {0, 0, 10});
    Steps(10);
    EXPECT_FALSE(food->activeSelf());
    EXPECT_NEAR(r.bar->fillAmount(), 0.75f, 1e-4f);
    // Creature04 is one level above the stage 3 insect, so the bar drops from 0.75 to 0.5 and the
    // creature stays active.
    MoveTo(r, {0, 0, 20});
    Steps(10);
    EXPECT_TRUE(bug->activeSelf());
    EXPECT_NEAR(r.bar->fillAmount(), 0.5f, 1e-4f);
}

TEST_F(ItemPrefabTest, RampMakesAContactWithTheKinematicInsectAndLetsItThrough) {
    CompletionRig r = Player(2);
    int jumps = 0;
    InteractSyetem::JumpTrigger::Subscribe([&] { ++jumps; });
    GameObject* ramp =
        Instantiate(Resources::Load("Items/JumpRamp"), {0, 0, 10}, Quaternion::identity());
    ASSERT_NE(ramp, nullptr);
    // Creeps up in 17 positions, one step each, so the contact begins on the approach. 0.25 is
    // exact in binary, so the last position is exactly 10.
    for (float z = 6.f; z <= 10.f; z += 0.25f) {
        MoveTo(r, {0, 0, z});
        Steps(1);
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(r.rig.jump->CanControl());
    EXPECT_FALSE(ramp->GetComponent<Collider>()->enabled());
    EXPECT_NEAR(ramp->transform()->position().z, 10.f, 1e-3f) << "the frozen ramp does not move";
}

TEST_F(ItemPrefabTest, EndPointSlotPaysAndThrowsItsItemOrEndsTheLevel) {
    CompletionRig r = Player(2);
    int completes = 0;
    GameController::onLevelComplete += [&] { ++completes; };
    GameObject* low =
        Instantiate(Resources::Load("Items/EndPointItem02"), {0, 0, 10}, Quaternion::identity());
    GameObject* high =
        Instantiate(Resources::Load("Items/EndPointItem03"), {0, 0, 20}, Quaternion::identity());
    ASSERT_TRUE(low && high);
    MoveTo(r, {0, 0, 10});
    Steps(3);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(low->transform()->Find("Platform")->GetComponent<Rigidbody>()->useGravity);
    // The platform is released within the first three steps, but the item is switched off only
    // once its throw has ended, hence the longer wait.
    Steps(40);
    EXPECT_FALSE(low->transform()->Find("Item")->gameObject()->activeSelf());
    MoveTo(r, {0, 0, 20});
    Steps(3);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(high->transform()->Find("Item")->gameObject()->activeSelf());
}

}  // namespace
