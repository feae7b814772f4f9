/*
 * Checks what the player's stage changes: the form and label shown, the ripple through the body
 * segments, the size of the detection ring, and the creature that the open-world arrow points at.
 * The tests build their objects, advance a number of frames, call the controller or manager
 * directly and read scales, visibility and text. Stages are forced through the testing switch, so
 * the stored stage does not decide them. PlayerPrefs carries state across an engine reset, and the
 * static onCharacterUpdate event has to be cleared by the test that listens to it.
 */
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Text.h"
#include "game/interaction/LookAtManager.h"
#include "game/player/ArrowDetector.h"
#include "game/player/InsectID.h"
#include "game/player/InsectIdManager.h"
#include "tests/game/player/PlayerRig.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::ArrowDetector;
using CharacterController3::CharacterController;
using CharacterController3::InsectID;
using CharacterController3::InsectIdManager;

namespace {

struct BodyGrowthTest : PlayerTest {
    // Forms at the given levels under the rig's model; the label on the overhead canvas.
    std::vector<GameObject*> forms;
    Text* label = nullptr;

    // The forms list is emptied first because the detection ring test builds several rigs in a
    // row, and forms[0] would otherwise still point into the previous one. Levels may repeat and
    // need not contain the stage. The label and the forms are attached inside the rig's callback,
    // so they are in place when the rig's build returns.
    PlayerRig Build(std::vector<int> levels, int stage) {
        forms.clear();
        return PlayerRig::Build([&](PlayerRig& r) {
            r.controller->isTesting = true;
            r.controller->testLevelCount = stage;
            label = r.canvas->AddComponent<Text>();
            r.controller->upGradeText = label;
            for (size_t i = 0; i < levels.size(); ++i) {
                GameObject* form = PlayerRig::Child(r.model, "Form");
                forms.push_back(form);
                // The last value numbers the entries from 1: levels {1, 7, 7, 10} receive 1, 2, 3
                // and 4. It is what lets a test tell two entries of the same level apart.
                r.controller->insects.push_back(
                    {form, levels[i], nullptr, nullptr, 1.f + static_cast<float>(i)});
            }
        });
    }
};

TEST_F(BodyGrowthTest, FormChangeShowsTheMatchingFormsAndTheTwoDigitLabel) {
    PlayerRig rig = Build({1, 7, 7, 10}, 7);
    std::vector<int> seen;
    // Subscribed before the first frame, because the opening form change happens in that frame and
    // supplies the 7 in the expected list.
    CharacterController::onCharacterUpdate += [&](int level) { seen.push_back(level); };
    Frames(1);
    EXPECT_EQ(label->text, "07");
    EXPECT_FALSE(forms[0]->activeSelf());
    EXPECT_TRUE(forms[1]->activeSelf());  // both entries of level 7 are shown
    EXPECT_TRUE(forms[2]->activeSelf());
    EXPECT_FALSE(forms[3]->activeSelf());
    EXPECT_EQ(rig.controller->currentInsect.get(), forms[2]);  // the later one is current
    // 3 is the value Build gave the third entry, 1 + 2. The other entry of level 7 carries 2, so
    // this also shows that the later one decides the canvas height.
    EXPECT_FLOAT_EQ(rig.canvas->transform()->localPosition().y, 3.f);

    // The count and the argument are separate inputs, so the test sets both to the same level
    // before the call.
    rig.controller->currentLevelCount = 10;
    rig.controller->UpgardeLevelOfCharacter(10);
    EXPECT_EQ(label->text, "10");
    EXPECT_EQ(rig.controller->currentInsect.get(), forms[3]);
    EXPECT_EQ(rig.controller->currentLevel, 10);

    rig.controller->currentLevelCount = 36;
    rig.controller->UpgardeLevelOfCharacter(36);
    EXPECT_EQ(label->text, "36");                              // the label still shows it
    EXPECT_EQ(rig.controller->currentInsect.get(), forms[3]);  // the form stays
    EXPECT_TRUE(forms[3]->activeSelf());
    EXPECT_EQ(seen, (std::vector<int>{7, 10}));  // no event for 36

    rig.controller->currentLevelCount = 3;  // no entry: every form hidden, current kept
    rig.controller->UpgardeLevelOfCharacter(3);
    for (GameObject* f : forms)
        EXPECT_FALSE(f->activeSelf());
    EXPECT_EQ(rig.controller->currentInsect.get(), forms[3]);
    // The event is static and its listener refers to the local vector, so a listener left behind
    // would write to a dead object the next time the event is raised.
    CharacterController::onCharacterUpdate.Clear();
}

TEST_F(BodyGrowthTest, TestActionStoresTheNextStage) {
    PlayerRig rig = Build({1, 2}, 1);
    Frames(1);
    // One call moves from stage 1 to stage 2 and stores the result, even though the testing switch
    // is on.
    rig.controller->TestCharacter();
    EXPECT_EQ(rig.controller->currentLevelCount, 2);
    EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), 2);
    EXPECT_TRUE(forms[1]->activeSelf());
}

TEST_F(BodyGrowthTest, RippleRunsOnceAtATimeAndEndsOnTheRestScale) {
    std::vector<GameObject*> bones;
    PlayerRig rig = PlayerRig::Build([&](PlayerRig& r) {
        r.controller->isTesting = true;
        r.controller->testLevelCount = 1;
        r.controller->_snakeBonesValue = 0.3f;
        r.controller->_snakeBonesDuration = 0.2f;        // longer than the 0.1 s stagger
        r.controller->_openWorldSnakeBonesValue = 1.2f;  // off the segments' own scale
        r.controller->_openWorldSnakeBonesDuration = 0.05f;
        CharacterController::SnakeBoneData stage;
        for (int k = 0; k < 14; ++k) {
            bones.push_back(PlayerRig::Child(r.model, "Bone"));
            stage._snakeBones.push_back(bones.back());
        }
        // The list is indexed by stage: entry 0 stays empty and entry 1 holds the fourteen
        // segments for the stage this rig runs at.
        r.controller->snakeBoneData = {{}, stage};
    });
    Frames(1);
    rig.controller->MakeSnakeBlobb();
    EXPECT_TRUE(rig.controller->isBoneAnimating);
    Frames(9);  // 0.15 s: the first pair is mid-way
    // The two segments of a pair move in opposite directions from a scale of 1, the even one
    // growing while the odd one shrinks.
    float swelling = bones[0]->transform()->localScale().x;
    float pinching = bones[1]->transform()->localScale().x;
    EXPECT_GT(swelling, 1.f);
    EXPECT_LT(pinching, 1.f);
    EXPECT_FLOAT_EQ(bones[13]->transform()->localScale().x, 1.f);  // still waiting its delay

    rig.controller->MakeSnakeBlobb();  // dropped: nothing restarts
    Frames(1);
    // A restarted swell would begin again from a smaller size, so a scale that has not dropped one
    // frame later shows that the first ripple went on.
    EXPECT_GE(bones[0]->transform()->localScale().x, swelling);

    // Fourteen segments make seven pairs, so with 0.1 s between pairs the last starts at 0.6 s and
    // its 0.2 s move ends at 0.8 s. The 0.05 s rest tween brings that to 0.85 s, while the 70
    // frames run by now cover about 1.17 s.
    Frames(60);  // past 0.6 + d and the rest tween
    EXPECT_FALSE(rig.controller->isBoneAnimating);
    for (size_t k = 0; k < bones.size(); ++k) {
        // The segments began at 1, so ending on 1.2 shows that the tween to the open-world value
        // ran on the whole body, not just on the first pair.
        EXPECT_NEAR(bones[k]->transform()->localScale().x, 1.2f, 1e-5f) << "segment " << k;
    }
}

TEST_F(BodyGrowthTest, RippleWithoutSegmentsForTheStageDoesNotStick) {
    PlayerRig rig = Build({1}, 1);
    Frames(1);
    // Build adds no segment data, so there is no tween whose end could lower the flag. Left true,
    // it would report a ripple that never finishes.
    rig.controller->MakeSnakeBlobb();
    EXPECT_FALSE(rig.controller->isBoneAnimating);
}

TEST_F(BodyGrowthTest, DetectionRingGrowsWithTheStageUpTo25) {
    // The size grows by 0.018 a stage from 0.7: stage 10 gives 0.7 + 0.18 = 0.88 and stage 25
    // gives 0.7 + 0.45 = 1.15. Stage 30 would reach 1.24 without the cap.
    const std::pair<int, float> cases[] = {{0, 0.7f}, {10, 0.88f}, {25, 1.15f}, {30, 1.15f}};
    for (auto [stage, size] : cases) {
        SCOPED_TRACE(stage);
        Engine::Reset();
        PlayerRig rig = Build({stage}, stage);
        GameObject* holder = PlayerRig::Child(forms[0], "Detect");
        // Starting from zero makes the scale of 1 checked below a visible change.
        holder->transform()->SetLocalScale({0.f, 0.f, 0.f});
        auto* ring = PlayerRig::Child(holder, "Ring")->AddComponent<ParticleSystem>();
        // The creatures' sight spheres take the ring's size as their radius.
        GameObject* creatures = GameObject::Create("Creatures");
        auto* sight = PlayerRig::Child(creatures, "Sight")->AddComponent<SphereCollider>();
        rig.controller->openWorldCharacters = creatures;
        rig.controller->LookAtManager = creatures->AddComponent<InteractSyetem::LookAtManager>();
        Frames(1);
        rig.controller->PlayerDetectionArea();
        // The test never hands the ring to the controller, which has to find it beneath the
        // stage's form.
        EXPECT_EQ(rig.controller->detectAreaParticleSystem.get(), ring);
        EXPECT_TRUE(ring->isPlaying());
        EXPECT_FLOAT_EQ(holder->transform()->localScale().x, 1.f);
        EXPECT_NEAR(ring->transform()->localScale().x, size, 1e-5f);
        EXPECT_NEAR(sight->radius, size, 1e-5f);
    }
}

// The open world's creatures, as a scene load builds them.
struct Creatures {
    InsectIdManager* manager = nullptr;
    std::vector<GameObject*> creatures;
    ArrowDetector* arrow = nullptr;

    // The root stays inactive until the manager has its numbers, so the components do not wake
    // with a half-filled list. The arrow is created last, when the creatures and their manager are
    // already active. The returned struct only points at these objects.
    static Creatures Build(std::vector<int> numbers) {
        Creatures c;
        GameObject* root = GameObject::Create("Insects");
        root->SetActive(false);
        // Three creatures match the three numbers that the callers pass, so an index into the
        // numbers is also an index into the creatures.
        for (int i = 0; i < 3; ++i) {
            GameObject* go = PlayerRig::Child(root, "Creature");
            go->AddComponent<InsectID>();
            c.creatures.push_back(go);
        }
        c.manager = root->AddComponent<InsectIdManager>();
        c.manager->HaveTheseNumbers = std::move(numbers);
        root->SetActive(true);
        c.arrow = GameObject::Create("Arrow")->AddComponent<ArrowDetector>();
        return c;
    }
};

TEST_F(BodyGrowthTest, EatenCreatureStaysHiddenAtTheNextLoadAndTheArrowSkipsIt) {
    PlayerRig::Build([](PlayerRig& r) {
        r.controller->isTesting = true;
        r.controller->testLevelCount = 4;
    });
    Creatures first = Creatures::Build({2, 4, 6});
    Frames(1);
    InsectID* second = first.creatures[1]->GetComponent<InsectID>();
    EXPECT_EQ(second->insectID, 1);
    // Stage 4 sits at index 1 of {2, 4, 6}, so reqNumber becomes 1, the arrow targets
    // creatures[1], and eating that creature writes the key with 1 in it.
    first.manager->SetNumber();
    EXPECT_EQ(first.manager->reqNumber, 1);
    EXPECT_EQ(first.arrow->target.get(), first.creatures[1]->transform());
    second->SelectInsect();
    EXPECT_EQ(PlayerPrefs::GetInt("Insect_1_Selected"), 1);
    EXPECT_FALSE(first.creatures[1]->activeSelf());

    // PlayerPrefs is left alone here, which is how the eaten mark reaches the second set of
    // creatures. Nothing reached through first is used after this point.
    Engine::Reset();  // the next load
    PlayerRig::Build([](PlayerRig& r) {
        r.controller->isTesting = true;
        r.controller->testLevelCount = 4;
    });
    Creatures next = Creatures::Build({2, 4, 6});
    Frames(1);
    EXPECT_TRUE(next.creatures[0]->activeSelf());
    EXPECT_FALSE(next.creatures[1]->activeSelf());
    next.manager->SetNumber();
    // The stage is still 4 and its creature is hidden, so the arrow hides too instead of turning
    // to one of the others.
    EXPECT_FALSE(next.arrow->gameObject()->activeSelf());
}

TEST_F(BodyGrowthTest, ArrowIsHiddenWithoutATargetForTheStage) {
    PlayerRig::Build([](PlayerRig& r) {
        r.controller->isTesting = true;
        r.controller->testLevelCount = 5;
    });
    Creatures c = Creatures::Build({2, 4, 6});
    Frames(1);
    c.manager->SetNumber();
    // Stage 5 is not in {2, 4, 6}, and -1 marks the missing match. ReturnID gives the same answer
    // for a null creature.
    EXPECT_EQ(c.manager->reqNumber, -1);
    EXPECT_FALSE(c.arrow->gameObject()->activeSelf());
    EXPECT_EQ(c.manager->ReturnID(nullptr), -1);
}

}  // namespace
