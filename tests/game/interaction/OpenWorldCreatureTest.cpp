// The open world's creatures: sight, chase and flight, the close-range attack or reel-in, the
// rope and health drain, the wanderers and the manager that marks the next creature to hunt.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationMarker.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/flow/GameController.h"
#include "game/interaction/AiMovement.h"
#include "game/interaction/Collectable.h"
#include "game/interaction/LineRendererController.h"
#include "game/interaction/LookAtManager.h"
#include "game/interaction/MoveTowardPlayer.h"
#include "game/interaction/PlayerDetection.h"
#include "game/interaction/TriggerCheck.h"
#include "game/player/InsectID.h"
#include "game/player/InsectIdManager.h"
#include "tests/game/player/OpenWorldFixture.h"
#include "tests/game/player/PlayerRig.h"

namespace {

using CharacterController3::CharacterController;
using namespace InteractSyetem;

// Small scenes built from code, in which an insect and creatures meet and the outcome is read back
// after a few frames or a stretch of simulated time. MakeInsect and MakeCreature return plain
// structs of raw pointers to engine objects, so these are good only until the engine is reset.
// Apart from the landed wanderer, the tests call the trigger handlers or Touch by hand, which
// fixes the moment of contact. Where both sides are needed the insect comes first, and its body
// collider is what gets passed to the creature's handlers.
class OpenWorldCreatureTest : public OpenWorldFixture {
protected:
    // The insect at the origin, tagged and with a body collider, at the given stage.
    struct Insect {
        PlayerRig rig;
        CapsuleCollider* body = nullptr;
        CharacterController& c() const { return *rig.controller; }
    };
    // The level under test goes in through isTesting and testLevelCount inside the Build callback.
    // The body collider is stored straight into the returned struct from there, while the rig
    // itself is assigned only when Build returns.
    static Insect MakeInsect(int stage) {
        Insect in;
        GameObject::Create("Bus")->AddComponent<GameController>();
        in.rig = PlayerRig::Build([&](PlayerRig& r) {
            r.controller->isTesting = true;
            r.controller->testLevelCount = stage;
            r.controller->gameObject()->tag = "Player";
            r.controller->lineRendererPrefeb = Resources::Load("Rope");
            r.controller->lineTarget = r.model->transform();
            in.body = r.controller->gameObject()->AddComponent<CapsuleCollider>();
        });
        Frames(1);
        return in;
    }

    // A creature as content builds it: the root with its level, mover, agent and animator; the
    // sight; and the close-range detector, whose grandparent is the root.
    struct Creature {
        GameObject* root = nullptr;
        Collectable* item = nullptr;
        MoveTowardPlayer* mover = nullptr;
        NavMeshAgent* agent = nullptr;
        TriggerCheck* sight = nullptr;
        PlayerDetection* detector = nullptr;
    };
    // A creature made under an inactive parent stays asleep until that parent is switched on,
    // which lets a test finish a whole pack before any of it starts. The position is set after
    // parenting and is a world position.
    static Creature MakeCreature(int level, Vector3 at, GameObject* parent = nullptr) {
        Creature k;
        k.root = GameObject::Create("Creature" + std::to_string(level));
        if (parent) k.root->transform()->SetParent(parent->transform(), false);
        k.root->tag = "SquidMan";
        k.root->transform()->SetPosition(at);
        // Kept inactive while the parts go on, so that nothing starts before the level, the sight
        // and the detector are all in place.
        k.root->SetActive(false);
        k.root->AddComponent<SphereCollider>()->isTrigger = true;
        k.item = k.root->AddComponent<Collectable>();
        k.item->levelCount = level;
        k.agent = k.root->AddComponent<NavMeshAgent>();
        k.mover = k.root->AddComponent<MoveTowardPlayer>();
        k.root->AddComponent<Animator>();
        GameObject* sight = PlayerRig::Child(k.root, "Sight");
        sight->AddComponent<SphereCollider>()->isTrigger = true;
        sight->AddComponent<Animator>();
        k.sight = sight->AddComponent<TriggerCheck>();
        // The Body object in between carries no component, but it must stay: it is what makes the
        // root the detector's grandparent.
        GameObject* detector = PlayerRig::Child(PlayerRig::Child(k.root, "Body"), "Detector");
        detector->AddComponent<BoxCollider>()->isTrigger = true;
        k.detector = detector->AddComponent<PlayerDetection>();
        k.root->SetActive(true);
        return k;
    }
    // Counts by exact name, so a rope that is spawned under another name would be missed. The
    // tests expect 0 while the prefab loaded in MakeInsect is held, so the prefab itself must not
    // be among the objects visited.
    static int Ropes() {
        int n = 0;
        Engine::Get().ForEachObject([&](GameObject* go) {
            if (go->name == "Rope") ++n;
        });
        return n;
    }
};

TEST_F(OpenWorldCreatureTest, StrictlyHigherCreaturesAttackTheRestAreCaught) {
    // The three flags are the expected outcome. With attacks and reeled both false, the creature
    // must keep its distance.
    struct Case {
        int insect, creature;
        bool chases, attacks, reeled;
    };
    const Case cases[] = {
        {2, 3, true, true, false},    // strictly above: chases, then jumps on the insect
        {2, 2, false, false, true},   // level with it: flees, then is reeled in
        {3, 1, false, false, true},   // below: the same
        {0, 0, false, false, false},  // a level-0 insect flees them but reels nothing in
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.insect) + " vs " + std::to_string(k.creature));
        // Gives each case an empty scene. The framework has already called SetUp once and will
        // call TearDown once more at the end, so this order keeps the calls paired.
        TearDown();
        SetUp();
        Insect in = MakeInsect(k.insect);
        in.c().currentLevelCount = k.insect;
        Creature cr = MakeCreature(k.creature, {0.f, 0.f, 6.f});
        Frames(1);

        // Sight comes before close range, as in play: it picks chase or flight, and the detector
        // then acts on a creature that is already moving.
        cr.sight->OnTriggerEnter(*in.body);
        EXPECT_EQ(cr.mover->isTriggerCheck, k.chases);
        EXPECT_EQ(cr.mover->isOppositeDirection, !k.chases);
        EXPECT_FLOAT_EQ(cr.mover->speed, k.chases ? 5.f : MoveTowardPlayer::kFleeSpeed);

        cr.detector->OnTriggerEnter(*in.body);
        // Both the mover and the agent must be off for the jump or the pull, or they would go on
        // steering the creature against it. For the level-0 case this only demands that they are
        // not both off.
        EXPECT_EQ(!cr.mover->enabled() && !cr.agent->enabled(), k.attacks || k.reeled);
        EXPECT_EQ(cr.detector->isLineGenrated, k.reeled);
        EXPECT_EQ(Ropes(), k.reeled ? 1 : 0);
        // The creature starts 6 units away, so a gap under 0.05 after this wait can only come from
        // the jump or the pull having finished.
        Seconds(0.6f);
        const float gap =
            Vector3::Distance(cr.root->transform()->position(), in.c().transform()->position());
        if (k.attacks || k.reeled) {
            EXPECT_LT(gap, 0.05f);  // landed on the insect
        } else {
            EXPECT_GT(gap, 1.f);
        }
    }
}

// Follows one rope from its creation to its removal, then checks that a new play clears the flag
// that blocks a second one.
TEST_F(OpenWorldCreatureTest, OneRopePerCreaturePerPlayAndItIsGoneAfterOneAndAHalfSeconds) {
    Insect in = MakeInsect(3);
    Creature cr = MakeCreature(2, {0.f, 0.f, 6.f});
    // A health bar keeps the creature hanging on the rope while it drains.
    GameObject* bg = GameObject::Create("HealthBg");
    cr.detector->characterHealthFillerBg = bg;
    cr.detector->characterHealthFiller = PlayerRig::Child(bg, "Fill")->AddComponent<Image>();
    Frames(2);
    EXPECT_FALSE(bg->activeSelf());

    // The rope pointer taken below is raw and is used only before the long wait, because the rope
    // is destroyed during it.
    cr.detector->OnTriggerEnter(*in.body);
    ASSERT_TRUE(cr.detector->newLine);
    LineRendererController* rope = cr.detector->rendererController.get();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(rope->canDraw);
    EXPECT_EQ(rope->startPos.get(), in.c().lineTarget.get());
    EXPECT_EQ(rope->endPos.get(), cr.detector->transform());
    Frames(1);
    EXPECT_EQ(rope->lineRenderer->GetPosition(1), cr.detector->transform()->position());

    // A second contact while the flag is set must add no rope, so the count stays at 1.
    cr.detector->OnTriggerEnter(*in.body);
    EXPECT_EQ(Ropes(), 1);
    Seconds(1.6f);
    EXPECT_EQ(Ropes(), 0);

    // A new play lets the insect reel it in again.
    GameController::onGameplay.Invoke();
    // Only the flag is checked here. No further contact is made, so no second rope is spawned.
    EXPECT_FALSE(cr.detector->isLineGenrated);
}

// The fill starts at 1 and loses a tenth at each step, so the label runs from 90% down to 0%. The
// pull starts only once the bar is empty and hidden.
TEST_F(OpenWorldCreatureTest, HealthBarDrainsInTenStepsThenTheCreatureIsPulledIn) {
    Insect in = MakeInsect(3);
    Creature cr = MakeCreature(1, {0.f, 0.f, 6.f});
    GameObject* bg = GameObject::Create("HealthBg");
    cr.detector->characterHealthFillerBg = bg;
    Image* fill = PlayerRig::Child(bg, "Fill")->AddComponent<Image>();
    fill->SetFillAmount(1.f);
    cr.detector->characterHealthFiller = fill;
    Text* label = PlayerRig::Child(bg, "Label")->AddComponent<Text>();
    cr.detector->characterHealthFillerText = label;
    Frames(2);

    cr.detector->OnTriggerEnter(*in.body);
    EXPECT_TRUE(bg->activeSelf());
    std::vector<std::string> seen;
    // The 75 frames are a deadline: if the bar is still showing by then, the check after the loop
    // fails. The label is read after the frame has run, so a text written in the very frame that
    // hides the bar is still recorded.
    for (int i = 0; i < 75 && bg->activeSelf(); ++i) {
        Frames(1);
        // Stores a text only when it differs from the last one, so a step lasting several frames
        // counts once. The empty label before the first step is skipped.
        if (!label->text.empty() && (seen.empty() || seen.back() != label->text))
            seen.push_back(label->text);
    }
    const std::vector<std::string> expected = {"90%", "80%", "70%", "60%", "50%",
                                               "40%", "30%", "20%", "10%", "0%"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(bg->activeSelf());
    Seconds(0.3f);
    EXPECT_LT(Vector3::Distance(cr.root->transform()->position(), in.c().transform()->position()),
              0.05f);
}

// The creature is level 5 against 1, so it chases. It starts at height 0 and must take on the
// insect's height of 1 while it closes in along z.
TEST_F(OpenWorldCreatureTest, ChaserWalksAtTheInsectAtItsHeightAndStopsWhenItIsGone) {
    Insect in = MakeInsect(1);
    in.c().transform()->SetPosition({0.f, 1.f, 0.f});
    Creature cr = MakeCreature(5, {0.f, 0.f, 10.f});
    // With the agent off, the mover alone has to carry the creature, and no nav mesh is needed.
    cr.agent->SetEnabled(false);
    cr.mover->target = in.c().transform();
    cr.sight->OnTriggerEnter(*in.body);
    Seconds(1.f);
    Vector3 p = cr.root->transform()->position();
    EXPECT_FLOAT_EQ(p.y, 1.f);
    EXPECT_NEAR(p.z, 5.f, 0.2f);  // 5 units a second
    // The insect is at z 0 and the creature at about z 5, so facing it means looking down negative
    // z.
    EXPECT_LT(cr.root->transform()->forward().z, -0.99f);

    in.c().gameObject()->SetActive(false);
    Seconds(0.5f);
    // Had it kept walking at 5 units a second, it would have covered about 2.5 units in this half
    // second, far beyond the 0.1 allowed.
    EXPECT_NEAR(cr.root->transform()->position().z, p.z, 0.1f);
}

// Flight goes over a real nav mesh. The waypoint list must be visited in order and start again at
// the first after the last.
TEST_F(OpenWorldCreatureTest, FleeingCreatureRoundsTheWallToItsWaypointsInTurn) {
    // A 30 × 30 floor with a wall between the creature and its first waypoint.
    auto box = [](const char* name, NavMeshSourceKind kind, Vector3 at, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<NavMeshSource>();
        s->kind = kind;
        s->size = size;
    };
    // One unit thick and centred at -0.5, so its top lies at height 0, where the creature and the
    // waypoints are.
    box("Floor", NavMeshSourceKind::Walkable, {0.f, -0.5f, 0.f}, {30.f, 1.f, 30.f});
    // Covers x from -7 to 7 and z from -0.5 to 0.5. The floor reaches 15 each way, which leaves a
    // gap of 8 units at either end to walk through.
    box("Wall", NavMeshSourceKind::Obstacle, {0.f, 1.f, 0.f}, {14.f, 2.f, 1.f});
    // The surface is built from the sources in the scene, so the floor and the wall must both
    // exist by now.
    ASSERT_TRUE(GameObject::Create("Nav")->AddComponent<NavMeshSurface>()->Build());

    Insect in = MakeInsect(4);
    Creature cr = MakeCreature(2, {0.f, 0.f, -6.f});
    const Vector3 points[] = {{0.f, 0.f, 6.f},
                              {10.f, 0.f, 10.f},
                              {10.f, 0.f, -10.f},
                              {-10.f, 0.f, -10.f},
                              {-10.f, 0.f, 10.f}};
    for (const Vector3& p : points) {
        GameObject* w = GameObject::Create("Waypoint");
        w->transform()->SetPosition(p);
        cr.mover->aiDestination.emplace_back(w->transform());
    }
    cr.agent->acceleration = 0.f;
    Frames(1);
    cr.sight->OnTriggerEnter(*in.body);
    Frames(2);
    EXPECT_TRUE(cr.mover->isDestination);
    EXPECT_FLOAT_EQ(cr.agent->speed, MoveTowardPlayer::kFleeSpeed);
    // The straight line crosses the wall, so the way round is longer than 12 units.
    EXPECT_GT(cr.agent->remainingDistance(), 12.5f);

    // Starts with the current index and grows by one entry at each change. Seven entries are
    // enough to show the wrap from 4 back to 0 and the step after it.
    std::vector<int> order{cr.mover->aiIndex};
    float closest = 1e9f;
    // At most 2400 frames. A creature that gets stuck ends the loop with too few entries, and the
    // comparison of the order then fails.
    for (int i = 0; i < 60 * 40 && order.size() < 7; ++i) {
        Frames(1);
        // The index is compared with the last stored one before the list is updated, so the frame
        // in which the creature moves on from waypoint 0 is still measured.
        if (order.back() == 0) {
            closest =
                std::min(closest, Vector3::Distance(cr.root->transform()->position(), points[0]));
        }
        if (cr.mover->aiIndex != order.back()) order.push_back(cr.mover->aiIndex);
        // Never through the wall.
        Vector3 p = cr.root->transform()->position();
        // Tests the creature's centre against the wall's exact footprint, with no margin for its
        // width.
        EXPECT_FALSE(std::abs(p.x) < 7.f && std::abs(p.z) < 0.5f) << p.x << ", " << p.z;
    }
    EXPECT_LT(closest, 0.6f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 0, 1}));
}

// The hunter is level 2 and faces along z. Cases at 29 and 31 degrees on both sides pin the limit
// at 30, and the level-2 case shows that an equal is not eaten.
TEST_F(OpenWorldCreatureTest, WandererEatsASmallerCreatureOnlyHeadOn) {
    struct Case {
        float angle;  // where the other creature stands, degrees off straight ahead
        int otherLevel;
        bool eaten;
    };
    const Case cases[] = {{0.f, 1, true},    {29.f, 1, true}, {-29.f, 1, true}, {31.f, 1, false},
                          {-31.f, 1, false}, {0.f, 3, false}, {0.f, 2, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.angle) + " level " + std::to_string(k.otherLevel));
        TearDown();
        SetUp();
        Creature hunter = MakeCreature(2, {0.f, 0.f, 0.f});
        auto* wander = hunter.root->AddComponent<AiMovement>();
        Creature other = MakeCreature(k.otherLevel, {0.f, 0.f, 0.f});
        GameObject* model = PlayerRig::Child(other.root, "Model");
        other.item->antData = model;
        const float rad = k.angle * 3.14159265f / 180.f;
        // Puts the other creature one unit away at the wanted angle: 0 degrees gives (0, 0, 1),
        // and 29 degrees gives about (0.48, 0, 0.87).
        other.root->transform()->SetPosition({std::sin(rad), 0.f, std::cos(rad)});
        Frames(1);
        // Set beforehand, so that a false value afterwards can only have been written since the
        // meeting.
        wander->canRoate = true;
        wander->Touch(other.root);
        // Compares sizes only, so the test does not fix which side counts as negative.
        EXPECT_NEAR(std::abs(wander->CurrentAngle), std::abs(k.angle), 0.01f);
        Seconds(0.4f);
        // Being eaten shows in two ways: the object held in antData shrinks to almost nothing, and
        // the root's collider goes off.
        EXPECT_EQ(model->transform()->localScale().x < 0.01f, k.eaten);
        EXPECT_EQ(!other.root->GetComponent<SphereCollider>()->enabled(), k.eaten);
        // Met head-on and not smaller: the next landing may turn it again.
        const bool headOn = std::abs(k.angle) < 30.f;
        // False is expected only for the level-3 and level-2 creatures straight ahead. An eaten
        // creature, or one met at 31 degrees, leaves the flag true.
        EXPECT_EQ(wander->canRoate, !(headOn && !k.eaten));
    }
}

// The landing runs in stages: after 0.8 seconds the hunter cannot move yet, after 1.8 it moves and
// its collider is a trigger, and after 2.4 its rigidbody is gone.
TEST_F(OpenWorldCreatureTest, LandedWandererWalksIntoASmallerCreatureAndEatsIt) {
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Planet";
    ground->transform()->SetPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<BoxCollider>()->size = {40.f, 1.f, 40.f};
    GameObject* pack = GameObject::Create("Creatures");
    // The pack stays off until the bodies, colliders and manager are all set up, so the hunter
    // does not begin to fall half built.
    pack->SetActive(false);
    Creature hunter = MakeCreature(3, {0.f, 1.5f, 0.f}, pack);
    hunter.agent->SetEnabled(false);
    // MakeCreature makes this collider a trigger, which would fall through the ground. It has to
    // be solid for the landing.
    hunter.root->GetComponent<SphereCollider>()->isTrigger = false;
    hunter.root->AddComponent<Rigidbody>();
    auto* wander = hunter.root->AddComponent<AiMovement>();
    wander->speed = 2.f;
    Creature prey = MakeCreature(1, {0.f, 0.5f, 4.f}, pack);
    prey.agent->SetEnabled(false);
    GameObject* model = PlayerRig::Child(prey.root, "Model");
    prey.item->antData = model;
    pack->AddComponent<LookAtManager>();
    pack->SetActive(true);

    Seconds(0.8f);  // fallen onto the ground
    EXPECT_FALSE(wander->canMove);
    Seconds(1.f);
    EXPECT_TRUE(wander->canMove);
    EXPECT_TRUE(hunter.root->GetComponent<SphereCollider>()->isTrigger);
    Seconds(0.6f);
    EXPECT_EQ(hunter.root->GetComponent<Rigidbody>(), nullptr);
    // Point it at the prey (its landing turn was random) and let it walk.
    Tweens::Kill(hunter.root->transform());
    // Comes after the tween is killed, since a turn still running would overwrite this rotation.
    // Identity faces along z, towards the prey.
    hunter.root->transform()->SetRotation(Quaternion::identity());
    // At 2 units a second this allows 5 units of walking, against the 4 between the two starting
    // places.
    Seconds(2.5f);
    EXPECT_LT(model->transform()->localScale().x, 0.01f);
    EXPECT_FALSE(prey.root->GetComponent<SphereCollider>()->enabled());
}

// Builds the same pack twice with an engine reset in between, so whatever the second one knows of
// the hunt must come from stored preferences.
TEST_F(OpenWorldCreatureTest, MarkerMovesToTheNextCreatureWhenOneIsCaughtAndTheHuntIsStored) {
    auto build = [](std::vector<NavigationMarker*>& markers) {
        GameObject* pack = GameObject::Create("Creatures");
        pack->SetActive(false);
        // The caller's vector is used again for the second scene, and the pointers left in it from
        // the first are dead by then.
        markers.clear();
        for (int i = 0; i < 3; ++i) {
            Creature k = MakeCreature(1, {static_cast<float>(i) * 5.f, 0.f, 20.f}, pack);
            k.root->AddComponent<CharacterController3::InsectID>();
            markers.push_back(PlayerRig::Child(k.root, "Marker")->AddComponent<NavigationMarker>());
        }
        auto* manager = pack->AddComponent<LookAtManager>();
        pack->AddComponent<CharacterController3::InsectIdManager>();
        // Switched on last, so that both managers start with all three creatures and their markers
        // already below them.
        pack->SetActive(true);
        Frames(1);
        return manager;
    };
    auto shown = [](const std::vector<NavigationMarker*>& markers) {
        std::vector<bool> out;
        for (NavigationMarker* m : markers)
            out.push_back(m->isShown());
        return out;
    };
    std::vector<NavigationMarker*> markers;
    // The eaten creature stays gone after the reload; the marker moved on past it.
    {
        Insect in = MakeInsect(2);
        in.c().openWorldCheck = true;
        LookAtManager* manager = build(markers);
        EXPECT_EQ(shown(markers), (std::vector<bool>{true, false, false}));
        // The marked creature is eaten: the next one is marked.
        auto* first = markers[0]->transform()->parent()->GetComponent<Collectable>();
        // The insect is level 2 and the creature level 1, so the contact is a catch. It must hide
        // the creature, advance the index and store it in one go.
        first->OnTriggerEnter(*in.body);
        EXPECT_FALSE(first->gameObject()->activeSelf());
        EXPECT_EQ(manager->currentHudIndex, 1);
        EXPECT_EQ(PlayerPrefs::GetInt(LookAtManager::kCurrentHudIndexKey, -1), 1);
        EXPECT_EQ(shown(markers), (std::vector<bool>{false, true, false}));
    }
    // The scene loads again: the hunt goes on at the second marker.
    Engine::Reset();
    // The reset leaves the engine without its systems, so they have to go in again before a new
    // scene is built.
    InstallEngineSystems();
    LookAtManager* again = build(markers);
    EXPECT_EQ(again->currentHudIndex, 1);
    EXPECT_FALSE(markers[0]->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(shown(markers), (std::vector<bool>{false, true, false}));
    // Each call moves the index on by one, from 1 to 2 to 3. With three markers, 3 is one past the
    // last valid index.
    again->ObjectTurnedOff();
    again->ObjectTurnedOff();
    // Past the last marker nothing is shown, and nothing breaks.
    EXPECT_EQ(again->currentHudIndex, 3);
    EXPECT_EQ(shown(markers), (std::vector<bool>{false, false, false}));
}

}  // namespace
