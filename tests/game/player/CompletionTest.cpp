/*
 * Plays out what happens at the ends of the eating bar, on death, on revive and on coin rewards.
 * The tests build the completion rig, call the controller, and advance frames to points just
 * before and after a tween or delay should end, counting 60 frames to a second. The fixture puts
 * the game into Gameplay, and a test that cares about Fail attaches the counter itself once its
 * rig is built.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "tests/game/player/CompletionRig.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::CharacterController;

namespace {

struct CompletionTest : PlayerTest {
    void SetUp() override {
        PlayerTest::SetUp();
        fails = 0;
        // The state is written directly, not raised as an event, so this line notifies no
        // listener.
        GameController::gameState = GameState::Gameplay;
    }
    void TearDown() override { PlayerTest::TearDown(); }
    // Counts Fail raises from the moment the rig's bus exists.
    void CountFails() {
        GameController::onLevelFail += [this] { ++fails; };
    }
    int fails = 0;
};

// fill is the bar before the call and delta the change passed to it; both are fractions of a full
// bar.
struct BarCase {
    const char* name;
    int stage;
    float fill;
    float delta;
    int expectedStage;
    float expectedFill;
    int expectedFails;
};

TEST_F(CompletionTest, BarEndsChangeTheStageAndOnlyTheEnds) {
    const BarCase cases[] = {
        {"an empty bar drops a stage and restarts almost full", 3, 0.05f, -0.25f, 2, 0.99f, 0},
        // The lowest stage that can drop: stage 2 can be hurt, down to stage 1.
        {"an empty bar at stage 2 drops to stage 1", 2, 0.05f, -0.25f, 1, 0.99f, 0},
        {"a full bar (clamped) gains a stage and restarts empty", 2, 0.9f, 0.2f, 3, 0.f, 0},
        {"between the ends nothing changes", 2, 0.5f, 0.25f, 2, 0.75f, 0},
        {"an empty bar at stage 1 fails the level", 1, 0.1f, -0.25f, 0, 0.f, 1},
        {"at stage 0 on the track an empty bar does nothing more", 0, 0.f, -0.25f, 0, 0.f, 0},
        {"the last form keeps its stage on a full bar", 35, 0.9f, 0.25f, 35, 0.f, 0},
    };
    for (const BarCase& k : cases) {
        SCOPED_TRACE(k.name);
        // The test framework has already run SetUp once before this loop and runs TearDown once
        // more after it, so both have to bear repeated calls. Each row gets a fresh scene and a
        // zeroed fail count.
        SetUp();
        CompletionRig r = CompletionRig::Build(k.stage);
        CountFails();
        // Starts above zero so that the reset on gaining a stage shows.
        r.c().blobCount = 3;
        r.bar->SetFillAmount(k.fill);
        // In the first row 0.05 - 0.25 falls below zero, so the bar empties, stage 3 becomes 2 and
        // the bar restarts at 0.99. In the third, 0.9 + 0.2 is held at 1, stage 2 becomes 3 and
        // the bar restarts at 0.
        r.c().CurrentPorgression(7, k.delta);
        Frames(3);  // 0.1 s tween: still moving after two frames
        EXPECT_EQ(r.c().currentLevelCount, k.stage) << "the check waits for the tween's end";
        // Three frames were 0.05 s, half the tween; six more make 0.15 s, past its end.
        Frames(6);
        EXPECT_EQ(r.c().currentLevelCount, k.expectedStage);
        EXPECT_NEAR(r.bar->fillAmount(), k.expectedFill, 1e-4f);
        EXPECT_EQ(fails, k.expectedFails);
        if (k.expectedStage > k.stage) {
            EXPECT_EQ(r.c().blobCount, 0);
        }
        // Rows that end on stage 0 or keep their stage are left out, since no new form is shown
        // for them.
        if (k.expectedStage != k.stage && k.expectedStage > 0) {
            EXPECT_EQ(r.c().currentLevel, k.expectedStage);
            EXPECT_EQ(r.c().currentInsect.get(), r.form(k.expectedStage));
        }
        TearDown();
    }
}

TEST_F(CompletionTest, DeathAtTheFirstStageFailsOnceAndShrinksTheFormAway) {
    CompletionRig r = CompletionRig::Build(1);
    CountFails();
    GameObject* form = r.form(1);
    r.bar->SetFillAmount(0.2f);
    r.c().CurrentPorgression(0, -0.25f);
    Frames(8);
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(r.camera->enabled()) << "the camera stops following";
    // Shake 0.15 s, half turn 0.3 s, shrink 0.35 s.
    Frames(30);
    EXPECT_TRUE(form->activeSelf()) << "still turning and shrinking at 0.6 s";
    Frames(24);
    EXPECT_FALSE(form->activeSelf());
    EXPECT_NEAR(form->transform()->localScale().x, 0.f, 1e-4f);
    EXPECT_EQ(r.c().currentLevel, 1) << "the shown stage is left as it was";

    r.c().CurrentPorgression(0, -0.25f);
    Frames(10);
    EXPECT_EQ(fails, 1) << "no second Fail at stage 0";
}

TEST_F(CompletionTest, ReviveGivesMovementBackAtTwoSecondsAndPhysicsAtTwoPointTwo) {
    // A non-kinematic body is asked for so that the last check can tell a restored setting from
    // the frozen one applied below.
    CompletionRig r = CompletionRig::Build(1, /*kinematic=*/false);
    int revives = 0;
    GameController::OnRevive += [&] { ++revives; };
    Frames(1);  // started: the stage's form is shown
    GameController::changeGameState.Invoke(GameState::Gameplay);
    // As after the fatal hurdle: shrunk, frozen, collider off, paused.
    GameObject* form = r.form(1);
    form->SetActive(false);
    r.c().transform()->SetLocalScale(Vector3::zero());
    form->transform()->SetLocalScale(Vector3::zero());
    r.body->SetEnabled(false);
    r.rb->isKinematic = true;
    GameController::changeGameState.Invoke(GameState::Fail);
    Vector3 before = r.c().transform()->localPosition();

    r.c().ReviveCharacter();  // the reward
    EXPECT_EQ(revives, 1);
    EXPECT_TRUE(r.camera->enabled());
    EXPECT_TRUE(form->activeSelf());
    EXPECT_TRUE(r.ring->transform()->parent()->gameObject()->activeSelf());
    Vector3 at = r.c().transform()->localPosition();
    // The revive puts the player at a fixed x of -0.6, while z is measured from where it fell, 5
    // further on.
    EXPECT_FLOAT_EQ(at.x, -0.6f);
    EXPECT_FLOAT_EQ(at.z, before.z + 5.f);

    Frames(66);  // 1.1 s: popped in
    EXPECT_NEAR(r.c().transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_NEAR(form->transform()->localScale().x, 1.f, 1e-3f);
    EXPECT_LT(r.ring->fillAmount(), 0.5f) << "the ring runs down from full";
    EXPECT_FALSE(r.rig.swerve->CanControl());
    // 66 + 54 frames reach 2.0 s exactly, and the three extra ones absorb rounding at the
    // boundary. The checks then run at 2.05 s, still short of the 2.2 s at which the collider
    // returns.
    Frames(54);  // 2.0 s
    Frames(3);
    EXPECT_TRUE(r.rig.swerve->CanControl()) << "control back after the 2 s ring";
    EXPECT_FALSE(r.ring->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(r.body->enabled()) << "physics waits 0.2 s more";
    Frames(9);  // 2.2 s
    Frames(3);
    EXPECT_TRUE(r.body->enabled());
    EXPECT_FALSE(r.rb->isKinematic) << "the body is put back as it was authored";
}

TEST_F(CompletionTest, RewardedActionsDoNothingWithoutAnAdController) {
    CompletionRig r = CompletionRig::Build(1);
    int revives = 0;
    GameController::OnRevive += [&] { ++revives; };
    // The revive in the test above raises OnRevive, so a count of 0 shows that none of these calls
    // got that far without an ad controller.
    r.c().Revive();
    r.c().DoubleReward();
    r.c().RewardedYesClick();
    Frames(5);
    EXPECT_EQ(revives, 0);
}

TEST_F(CompletionTest, DoublingACollectionOfSevenAddsFourteenCoins) {
    CompletionRig r = CompletionRig::Build(1);
    auto* coins = GameObject::Create("Coins")->AddComponent<CoinsManager>();
    ASSERT_EQ(CoinsManager::Instance.get(), coins);
    // Measured as a difference, so the test does not depend on how many coins the store begins
    // with.
    int start = CoinsManager::Coins();
    r.c().totallCollection = 7;
    r.c().OpenWorldDoubleReward();
    EXPECT_EQ(r.c().totallCollection, 14);
    // The whole doubled total of 14 is paid out, not just the extra 7.
    EXPECT_EQ(CoinsManager::Coins(), start + 14);
}

}  // namespace
