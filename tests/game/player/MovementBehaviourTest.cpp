/*
 * Drives the swerve and jump behaviours through a player rig, and the jump request's countdown on
 * its own. Rig cases run one frame first, move the game to Gameplay where control is wanted, then
 * feed an axis value or a jump event, step frames and read the controller's transform or the jump
 * flags.
 */
#include "engine/input/VirtualAxes.h"
#include "engine/math/AnimationCurve.h"
#include "game/interaction/JumpTrigger.h"
#include "tests/game/player/PlayerRig.h"
#include "tests/game/player/PlayerTest.h"

namespace {

struct MovementBehaviourTest : PlayerTest {};

struct SwerveCase {
    const char* name;
    float axis;
    float clampMin, clampMax;
    float expectedX;
};

TEST_F(MovementBehaviourTest, SwerveMovesSidewaysWithinItsLimits) {
    const SwerveCase cases[] = {
        {"small step stays inside", 0.5f, -2.5f, 1.8f, 0.5f * 3.f * 10 * kDt},
        {"held right stops at the maximum", 1.f, -2.5f, 1.8f, 1.8f},
        {"held left stops at the minimum", -1.f, -2.5f, 1.8f, -2.5f},
        {"zero limits pin the centre line", 1.f, 0.f, 0.f, 0.f},
        {"rewarded path limits", -1.f, -0.5f, 0.5f, -0.5f},
    };
    for (const SwerveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from an empty engine, so the previous row's rig cannot react to this
        // row's axis.
        Engine::Reset();
        PlayerRig rig = PlayerRig::Build([](PlayerRig& r) { r.swerve->moveSpeed = 3.f; });
        Frames(1);
        rig.swerve->clampValueMin = c.clampMin;
        rig.swerve->clampValueMax = c.clampMax;
        GameController::changeGameState(GameState::Gameplay);
        VirtualAxes::Set("Horizontal", c.axis);
        // Ten frames match the small step's expected 0.5 * 3 * 10 * kDt. The held rows get 120
        // frames, up to 360 * kDt of travel, so the limit and not the running time decides where
        // they stop.
        int frames = c.clampMin == 0.f || c.axis == 0.5f ? 10 : 120;
        Frames(frames);
        Vector3 local = rig.controller->transform()->localPosition();
        EXPECT_NEAR(local.x, c.expectedX, 1e-4f);
        EXPECT_FLOAT_EQ(local.y, 0.f);
        EXPECT_FLOAT_EQ(local.z, 0.f);
    }
}

// The game never enters Gameplay here, so even a full axis held for 30 frames must not move the
// insect.
TEST_F(MovementBehaviourTest, SwerveWithoutControlLeavesTheInsectWhereItIs) {
    PlayerRig rig = PlayerRig::Build();
    Frames(1);
    VirtualAxes::Set("Horizontal", 1.f);
    Frames(30);
    EXPECT_FLOAT_EQ(rig.controller->transform()->localPosition().x, 0.f);
}

TEST_F(MovementBehaviourTest, JumpRequestWaitsForControlAndForTheLockOut) {
    Event<>& onJumpTrigger = InteractSyetem::JumpTrigger::onJumpTrigger;
    PlayerRig rig = PlayerRig::Build([](PlayerRig& r) {
        r.jump->jumpDelay = 0.5f;
        r.jump->jumpPower = 2.f;
        r.jump->animationCurve = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    });
    Frames(1);
    GameController::changeGameState(GameState::Gameplay);

    onJumpTrigger.Invoke();  // no control yet: the request waits
    Frames(30);
    EXPECT_TRUE(rig.jump->jumpInput.DoJump);
    EXPECT_FALSE(rig.jump->isPerformingJump);

    rig.controller->RunAdditiveBehaviour(2);
    Frames(1);
    EXPECT_FALSE(rig.jump->jumpInput.DoJump);
    EXPECT_TRUE(rig.jump->jumpInput.isPerformingJump);
    Frames(6);                                                  // part of the way up the curve
    EXPECT_GT(rig.controller->transform()->position().y, 0.f);  // no animator: the owner jumps

    onJumpTrigger.Invoke();  // during the lock-out: held
    // At 60 frames a second this is 27 frames (0.45 s) after the jump was taken, still inside the
    // 0.5 s delay; the next 20 frames pass it.
    Frames(20);
    EXPECT_TRUE(rig.jump->jumpInput.DoJump);
    Frames(20);  // lock-out over: the held request is taken
    EXPECT_FALSE(rig.jump->jumpInput.DoJump);
    EXPECT_TRUE(rig.jump->jumpInput.isPerformingJump);
}

// CanJmp is more than a question: each call may take the request or count the lock-out down by
// Time::deltaTime. With 0.1 s and steps of 0.06 the remainder goes 0.04, then -0.02; that call
// only ends the lock-out, and the next one takes the held request.
TEST_F(MovementBehaviourTest, JumpInputCountsDownTheLockOut) {
    CharacterController3::JumpInput in;
    in.jumpInputDelay = 0.1f;
    EXPECT_FALSE(in.CanJmp());
    in.DoIJum();
    EXPECT_TRUE(in.CanJmp());
    in.DoIJum();
    Time::deltaTime = 0.06f;
    EXPECT_FALSE(in.CanJmp());  // 0.04 left
    EXPECT_FALSE(in.CanJmp());  // below 0: over
    EXPECT_FALSE(in.isPerformingJump);
    EXPECT_TRUE(in.CanJmp());
}

}  // namespace
