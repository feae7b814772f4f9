/*
 * Follows the player controller from reading its stage to being destroyed: seeding from
 * PlayerPrefs, giving control to behaviours, running along the path, pausing for a tutorial, and
 * ending play. The tests store preferences first, build a rig, usually run a frame so that start
 * has happened, then raise game states and read the follower, canvas and behaviours. Static events
 * and PlayerPrefs are not tied to one rig, so tests that reuse them empty the store or clear their
 * listeners themselves.
 */
#include <string>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/TutorialManager.h"
#include "tests/game/player/PlayerRig.h"
#include "tests/game/player/PlayerTest.h"

using CharacterController3::CharacterController;

namespace {

struct CharacterControllerTest : PlayerTest {};

// One row holds the store and switch before the build, and the stage and store after it. Since 0
// stands for an absent key, a row cannot describe a stored value of 0.
struct SeedCase {
    const char* name;
    int stored;  // 0: nothing stored
    bool isTesting;
    int expectedStage;
    int expectedStored;  // 0: still nothing stored
};

TEST_F(CharacterControllerTest, SeedsTheStoredStageFromTheEditorValueOnlyWhenItReadsZero) {
    const SeedCase cases[] = {
        {"fresh store: editor value stored first, then read back", 0, false, 4, 4},
        {"stored stage wins over the editor value", 7, false, 7, 7},
        {"testing switch on a fresh store writes nothing", 0, true, 9, 0},
        {"testing switch ignores the stored stage and keeps it", 7, true, 9, 7},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // The store is emptied apart from the engine reset, because the 4 written by the first row
        // would otherwise be found by the later row that needs a fresh store.
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt(CharacterController::LevelKey(), c.stored);
        PlayerRig rig = PlayerRig::Build([&](PlayerRig& r) {
            // The three sources hold different numbers, 4 in the editor field, 7 in the store and
            // 9 in the test field, so the resulting stage tells which one was used.
            r.controller->currentLevelCount = 4;
            r.controller->isTesting = c.isTesting;
            r.controller->testLevelCount = 9;
        });
        EXPECT_EQ(rig.controller->currentLevelCount, c.expectedStage);
        // A missing key and a stored 0 both read as 0, so the key's presence is checked separately
        // from its value.
        EXPECT_EQ(PlayerPrefs::HasKey(CharacterController::LevelKey()), c.expectedStored != 0);
        EXPECT_EQ(PlayerPrefs::GetInt(CharacterController::LevelKey()), c.expectedStored);
    }
}

TEST_F(CharacterControllerTest, KeysCarryTheSceneNameAndTheLogIsSwitchedOff) {
    PlayerRig::Build();
    const std::string scene = SceneManager::GetActiveScene().name;
    // Ending the keys with the scene name keeps a separate stage and speed for each scene.
    EXPECT_EQ(CharacterController::LevelKey(), "LevelOfChara" + scene);
    EXPECT_EQ(CharacterController::SpeedKey(), "Speed" + scene);
    EXPECT_FALSE(Debug::IsLogEnabled());
}

TEST_F(CharacterControllerTest, SelectedBehaviourGetsControlOnlyFromGameplay) {
    // Stored ahead of the build so that the value is there whenever the controller reads it. It
    // returns as the follower's speed when play starts.
    PlayerPrefs::SetFloat(CharacterController::SpeedKey(), 6.f);
    PlayerRig rig = PlayerRig::Build();
    Frames(1);  // start: behaviour 0 selected, home raised
    EXPECT_EQ(rig.controller->currentBehaviour, 0);
    EXPECT_FALSE(rig.swerve->CanControl());
    EXPECT_FALSE(rig.follower->isFollowing());

    // Choosing a behaviour outside gameplay changes only the index. Control is withheld even after
    // three frames and arrives with the state change below.
    rig.controller->RunBehaviour(2);
    Frames(3);
    EXPECT_EQ(rig.controller->currentBehaviour, 2);
    EXPECT_FALSE(rig.jump->CanControl());
    EXPECT_FALSE(rig.swerve->CanControl());

    GameController::changeGameState(GameState::Gameplay);
    EXPECT_TRUE(rig.jump->CanControl());
    EXPECT_FALSE(rig.swerve->CanControl());
    EXPECT_TRUE(rig.controller->inGamePlay);
    EXPECT_TRUE(rig.follower->isFollowing());
    EXPECT_FLOAT_EQ(rig.follower->speed(), 6.f);
    Frames(30);
    // At 60 frames a second, 30 frames last half a second, so a speed of 6 covers 3 units.
    EXPECT_NEAR(rig.follower->distance(), 6.f * 30 * kDt, 1e-3f);

    // The additive call gives control to swerve without taking it from jump, unlike the plain
    // selection, which left swerve without it.
    rig.controller->RunAdditiveBehaviour(0);
    EXPECT_TRUE(rig.swerve->CanControl());
    EXPECT_TRUE(rig.jump->CanControl());
    rig.controller->StopAllBehaviours();
    EXPECT_FALSE(rig.swerve->CanControl() || rig.fight->CanControl() || rig.jump->CanControl());
}

TEST_F(CharacterControllerTest, EveryEndOfPlayStopsTheRun) {
    for (GameState end :
         {GameState::Fail, GameState::Complete, GameState::CompleteOpenWorld, GameState::Revive}) {
        SCOPED_TRACE(static_cast<int>(end));
        Engine::Reset();
        PlayerPrefs::SetFloat(CharacterController::SpeedKey(), 4.f);
        PlayerRig rig = PlayerRig::Build();
        Frames(1);
        GameController::changeGameState(GameState::Gameplay);
        Frames(10);
        // Taken before the state change, so the ten frames run afterwards must leave the follower
        // exactly here.
        float at = rig.follower->distance();
        GameController::changeGameState(end);
        EXPECT_FALSE(rig.swerve->CanControl());
        EXPECT_FALSE(rig.canvas->activeSelf());
        EXPECT_TRUE(rig.follower->isPaused());
        Frames(10);
        EXPECT_FLOAT_EQ(rig.follower->distance(), at);
    }
}

TEST_F(CharacterControllerTest, TutorialPauseHoldsTheFollowerAtZeroUntilGameplay) {
    PlayerPrefs::SetFloat(CharacterController::SpeedKey(), 5.f);
    PlayerRig rig = PlayerRig::Build();
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
    tutorial->Follow(*rig.controller);
    tutorial->Follow(*rig.controller);  // a second link must not pause twice
    // Following the same controller twice leaves one listener, so a single raise pauses once.
    EXPECT_EQ(tutorial->OnTutorial.Count(), 1u);
    Event<bool>& onTutorial = tutorial->OnTutorial;
    Frames(1);
    GameController::changeGameState(GameState::Gameplay);
    Frames(10);

    onTutorial.Invoke(true);
    EXPECT_FALSE(rig.canvas->activeSelf());
    EXPECT_FALSE(rig.swerve->CanControl());
    // The pause both stops the following and sets the speed to zero, and the two come back
    // together only at the next Gameplay state.
    EXPECT_FLOAT_EQ(rig.follower->speed(), 0.f);
    EXPECT_FALSE(rig.follower->isFollowing());
    float at = rig.follower->distance();
    Frames(20);
    EXPECT_FLOAT_EQ(rig.follower->distance(), at);

    onTutorial.Invoke(false);  // the tutorial's end: canvas and control back, speed still 0
    EXPECT_TRUE(rig.canvas->activeSelf());
    EXPECT_TRUE(rig.swerve->CanControl());
    EXPECT_FLOAT_EQ(rig.follower->speed(), 0.f);
    Frames(5);
    EXPECT_FLOAT_EQ(rig.follower->distance(), at);

    // Ending the tutorial is not enough to move again: the stored speed of 5 returns with this
    // state change, so it has to come after the pause is lifted.
    GameController::changeGameState(GameState::Gameplay);
    EXPECT_FLOAT_EQ(rig.follower->speed(), 5.f);
    Frames(5);
    EXPECT_GT(rig.follower->distance(), at);
}

TEST_F(CharacterControllerTest, PathClampModesSwitchEveryBehaviourAndTheSpeed) {
    PlayerPrefs::SetFloat(CharacterController::SpeedKey(),
                          7.f);  // no upgrade manager: the stored speed
    PlayerRig rig = PlayerRig::Build();
    Frames(1);
    // The rewarded mode narrows the limits of all three behaviours, including those not selected,
    // and sets the speed to 9 while the stored 7 stays as it was.
    rig.controller->StartOnRewardedPathClampBehaviours();
    // The three pointers have different types, and a braced list in a range-for needs a single
    // one, hence the casts to the common base.
    for (auto* b : {static_cast<CharacterController3::CharacterBehaviour*>(rig.swerve),
                    static_cast<CharacterController3::CharacterBehaviour*>(rig.fight),
                    static_cast<CharacterController3::CharacterBehaviour*>(rig.jump)}) {
        EXPECT_FLOAT_EQ(b->clampValueMax, 0.5f);
        EXPECT_FLOAT_EQ(b->clampValueMin, -0.5f);
    }
    EXPECT_FLOAT_EQ(rig.follower->speed(), 9.f);
    Frames(10);  // nothing but the normal mode brings the limits back
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMax, 0.5f);

    rig.controller->StartOnNormalPathClampBehaviours();
    // The normal limits are uneven, 1.8 on one side and -2.5 on the other, so they cannot be
    // restored by mirroring one value.
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMax, 1.8f);
    EXPECT_FLOAT_EQ(rig.swerve->clampValueMin, -2.5f);
    EXPECT_FLOAT_EQ(rig.follower->speed(), 7.f);
}

TEST_F(CharacterControllerTest, DestroyingTheControllerClearsOnFightOnly) {
    PlayerRig rig = PlayerRig::Build();
    int fights = 0, updates = 0;
    CharacterController::onFight += [&](bool) { ++fights; };
    CharacterController::onCharacterUpdate += [&](int) { ++updates; };
    // Both events are static and outlive the controller. Destroying it drops the listeners of
    // onFight, even this one added from outside, while onCharacterUpdate keeps its own.
    Engine::Get().DestroyImmediate(rig.controller->gameObject());
    CharacterController::onFight.Invoke(true);
    CharacterController::onCharacterUpdate.Invoke(3);
    EXPECT_EQ(fights, 0);
    EXPECT_EQ(updates, 1);
    // The surviving listener refers to a local counter, so it must go before the test returns.
    CharacterController::onCharacterUpdate.Clear();
}

TEST_F(CharacterControllerTest, CastleCutSceneFlagIsStored) {
    // The flag reads 0 until it is set. Its key has no scene name, unlike the stage and speed
    // keys, so all scenes share it.
    EXPECT_EQ(CharacterController::CasleCutScene(), 0);
    CharacterController::SetCasleCutScene(1);
    EXPECT_EQ(PlayerPrefs::GetInt("CasleCutScene"), 1);
    EXPECT_EQ(CharacterController::CasleCutScene(), 1);
}

}  // namespace
