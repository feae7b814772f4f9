/*
 * Loads the "Player/PlayerInsect" prefab through the content loader and checks the data that the
 * player code indexes into. The type registrations run once for the whole suite, since the prefab
 * cannot be turned into components without them. One test follows the wiring from the instantiated
 * root to the controller, its behaviours, path follower and input. The other walks the 35 forms in
 * order, reduces each to a Look and compares it with the one before, so a form inserted or
 * reordered in the prefab shows up here.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/player/InputController.h"
#include "game/economy/EconomyTypes.h"
#include "game/player/PlayerTypes.h"
#include "tests/game/player/PlayerRig.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::CharacterController;

namespace {

struct PlayerPrefabTest : PlayerTest {
    // GoogleTest calls this once before the suite's first test, while PlayerTest::SetUp resets the
    // engine before each one, so the registrations have to outlive Engine::Reset.
    static void SetUpTestSuite() {
        // Registering twice is harmless, so this holds once the engine's list grows too.
        Registry& r = Registry::Get();
        RegisterEngineTypes(r);
        RegisterPhysicsTypes(r);
        RegisterTweenTypes(r);
        RegisterUiTypes(r);
        RegisterPlayerTypes(r);
        RegisterEconomyTypes(r);  // the forms wear the gallery's head gear
    }
};

TEST_F(PlayerPrefabTest, PlayerPrefabIsValidAndWiredInTheOrderTheGameReliesOn) {
    std::vector<std::string> errors;
    // The lambda runs only when validation fails, and joins the collected errors into one message.
    ASSERT_TRUE(ContentLoader::ValidatePrefab("Player/PlayerInsect", errors)) << [&] {
        std::string all;
        for (auto& e : errors)
            all += e + "\n";
        return all;
    }();
    GameObject* root = Instantiate(Resources::Load("Player/PlayerInsect"));
    ASSERT_NE(root, nullptr);
    auto* cc = root->GetComponentInChildren<CharacterController>();
    ASSERT_NE(cc, nullptr);
    ASSERT_EQ(cc->behaviours.size(), 3u);
    // The slots are checked by position because the order is the contract: 0 swerve, 1 fight, 2
    // jump. The size assertion above keeps the indexing in range.
    EXPECT_NE(dynamic_cast<CharacterController3::SwerveBehavior*>(cc->behaviours[0].get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CharacterController3::FightBehaviour*>(cc->behaviours[1].get()),
              nullptr);
    EXPECT_NE(dynamic_cast<CharacterController3::JumpBehaviour*>(cc->behaviours[2].get()), nullptr);
    EXPECT_EQ(cc->pathFollower.get(), root->GetComponent<SplineFollower>());
    EXPECT_TRUE(cc->m_Rigidbody);
    EXPECT_TRUE(cc->upGradeText);
    auto* drag = root->GetComponentInChildren<CharacterController3::InputController>();
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->Horizonal_Input, "Horizontal");

    // With the prefs emptied by SetUp, one tick is enough for the controller to pick its first
    // form.
    Frames(1);
    EXPECT_EQ(cc->currentInsect.get(), cc->insects[0].insect.get());
    EXPECT_TRUE(cc->currentInsect->activeSelf());
}

// What sets one form apart from the one before it.
struct Look {
    int shownSegments = 0;
    int legs = 0;
    float size = 0.f;
    Color colour;
};

// Needs a "Body" with at least kRippleSegments children, and a "Shell" on the first one for the
// colour. Hidden segments still exist as children but have no "Shell". Legs are counted in pairs
// from "LegL" alone.
Look LookOf(GameObject* form) {
    Look l;
    l.size = form->transform()->localScale().x;
    Transform* body = form->transform()->Find("Body");
    for (int k = 0; k < CharacterController::kRippleSegments; ++k) {
        Transform* seg = body->GetChild(k);
        if (seg->Find("Shell")) ++l.shownSegments;
        if (seg->Find("LegL")) l.legs += 2;
    }
    l.colour = body->GetChild(0)->Find("Shell")->GetComponent<MeshRenderer>()->material.color;
    return l;
}

TEST_F(PlayerPrefabTest, ThirtyFiveFormsEachWithFourteenSegmentsAndALookOfItsOwn) {
    GameObject* root = Instantiate(Resources::Load("Player/PlayerInsect"));
    ASSERT_NE(root, nullptr);
    auto* cc = root->GetComponentInChildren<CharacterController>();
    ASSERT_EQ(cc->insects.size(), 35u);
    // Bone data is indexed by stage and has an entry for stage 0, which has no form. Form i
    // therefore pairs with entry i + 1 below.
    ASSERT_EQ(cc->snakeBoneData.size(), 36u);  // by stage, 0 to 35
    Look previous;
    for (int i = 0; i < 35; ++i) {
        SCOPED_TRACE(i + 1);
        const auto& entry = cc->insects[static_cast<size_t>(i)];
        EXPECT_EQ(entry.level, i + 1);
        ASSERT_TRUE(entry.insect);
        EXPECT_TRUE(entry.animator);
        bool walks = false;
        for (const auto& p : entry.animator->controller.parameters)
            walks |= p.name == "Walk";
        EXPECT_TRUE(walks);
        const auto& bones = cc->snakeBoneData[static_cast<size_t>(i + 1)]._snakeBones;
        ASSERT_EQ(bones.size(), 14u);
        // A set catches a bone listed twice, which the size check on the list would let through.
        std::set<GameObject*> distinct;
        for (const auto& b : bones) {
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->transform()->IsChildOf(entry.insect->transform()));
            EXPECT_FLOAT_EQ(b->transform()->localScale().x, cc->_openWorldSnakeBonesValue);
            distinct.insert(b.get());
        }
        EXPECT_EQ(distinct.size(), 14u);
        Look look = LookOf(entry.insect.get());
        // Size must grow strictly, while segments and legs may stay level. The colour has to
        // differ from the preceding form alone, so a later form may repeat an earlier one.
        if (i > 0) {
            EXPECT_GT(look.size, previous.size);
            EXPECT_GE(look.shownSegments, previous.shownSegments);
            EXPECT_GE(look.legs, previous.legs);
            EXPECT_NE(look.colour, previous.colour);
        }
        previous = look;
    }
    EXPECT_EQ(LookOf(cc->insects[34].insect.get()).shownSegments, 14);
}

}  // namespace
