// The shipped fight content: a boss level played to its end by shooting, and by the larvae alone;
// the skulls along every layout.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/ui/Image.h"
#include "game/GameBoot.h"
#include "game/ads/AdController.h"
#include "game/economy/CoinsManager.h"
#include "game/flow/GameController.h"
#include "game/flow/TutorialManager.h"
#include "game/interaction/Boss.h"
#include "game/interaction/Fight.h"
#include "game/interaction/Lawra.h"
#include "game/interaction/Skull.h"
#include "game/player/CharacterBehaviour.h"
#include "game/player/CharacterController.h"
#include "tests/game/ShippedContentTest.h"

namespace {

using CharacterController3::CharacterController;
using InteractSyetem::Fight;

constexpr int kFightLevelIndex = 5;  // the first layout that ends in a fight
constexpr float kFightFrame = 1.f / 60.f;

struct FightContentTest : ShippedContentTest {
    // The game scene at the fight level, with a big enough insect to get there unsteered.
    CharacterController* LoadFightLevel() {
        PlayerPrefs::SetInt("InsectScene", kFightLevelIndex);
        PlayerPrefs::SetInt("LevelOfCharaInsectScene", 20);
        GameBoot::InstallServices();
        EXPECT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
        if (AdController* ads = AdController::instance) Destroy(ads->gameObject());
        Engine::Get().Tick(kFightFrame);
        GameController::changeGameState(GameState::Gameplay);
        return FindObjectOfType<CharacterController>();
    }
    // Runs until the fight has started (the insect stops at the zone); false if it never does.
    static bool RunToFight(double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            Engine::Get().Tick(kFightFrame);
            if (TutorialManager* lesson = FindObjectOfType<TutorialManager>();
                lesson && lesson->canPlay)
                lesson->Restart();
            if (Fight::Instance && Fight::Instance->characterController) return true;
            if (GameController::gameState != GameState::Gameplay) return false;
        }
        return false;
    }
    static void Tap() {
        const Vector2 at{Screen::width() * 0.5f, Screen::height() * 0.3f};
        InputSystem::Instance().feed().PointerDown(at);
        InputSystem::Instance().feed().PointerUp(at);
    }
};

TEST_F(FightContentTest, ShootingTheScorpionWinsTheLevelAndPaysForEveryHit) {
    CharacterController* insect = LoadFightLevel();
    ASSERT_NE(insect, nullptr);
    ASSERT_TRUE(RunToFight(90.0)) << "state " << static_cast<int>(GameController::gameState);
    ASSERT_TRUE(Fight::Instance->venom) << "the boss model came in";
    EXPECT_EQ(insect->pathFollower->speed(), 0.f);
    EXPECT_TRUE(insect->behaviours[1]->CanControl());
    EXPECT_FALSE(insect->behaviours[0]->CanControl());
    EXPECT_EQ(insect->totalLarwa, Fight::kLarvaCount);
    EXPECT_EQ(Fight::UpdateEndPoint(), 1);

    const int collectedBefore = insect->totallCollection;
    const int coinsBefore = CoinsManager::Coins();
    int completions = 0;
    GameController::onLevelComplete += [&] { ++completions; };
    for (int f = 0; f < 60 * 30 && GameController::gameState != GameState::Complete; ++f) {
        if (f % 20 == 0) Tap();
        Engine::Get().Tick(kFightFrame);
    }
    ASSERT_EQ(GameController::gameState, GameState::Complete);
    const int hits = insect->totallCollection - collectedBefore;
    EXPECT_GE(hits, 8) << "a full bar takes eight hits";
    EXPECT_EQ(CoinsManager::Coins() - coinsBefore, hits) << "a coin per hit";
    EXPECT_EQ(InteractSyetem::Boss::OneTime(), 1) << "the first boss won brings the new insect";
    // The larvae go on to the boss's legs, but the level completes once.
    for (int f = 0; f < 60 * 40; ++f)
        Engine::Get().Tick(kFightFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("InsectScene", 0), kFightLevelIndex + 1);
}

TEST_F(FightContentTest, WithoutAShotTheBossEatsEveryLarvaThenTheInsectAndTheLevelIsWon) {
    CharacterController* insect = LoadFightLevel();
    ASSERT_NE(insect, nullptr);
    ASSERT_TRUE(RunToFight(90.0));
    for (int f = 0; f < 60 * 90 && GameController::gameState != GameState::Complete; ++f)
        Engine::Get().Tick(kFightFrame);
    EXPECT_EQ(insect->eatLarwa, Fight::kLarvaCount);
    ASSERT_EQ(GameController::gameState, GameState::Complete);
    ASSERT_TRUE(insect->currentInsect);
    EXPECT_FALSE(insect->currentInsect->activeSelf()) << "the last bite took the insect";
}

}  // namespace

namespace {

// One attempt at the lizard: the scene loaded afresh, played to the fight and shot at until the
// attempt ends. Returns the state it ended in.
GameState FightContentLizardAttempt(int& hits) {
    GameBoot::InstallServices();
    EXPECT_TRUE(SceneManager::LoadSceneNow("LizardScene"));
    if (AdController* ads = AdController::instance) Destroy(ads->gameObject());
    Engine::Get().Tick(kFightFrame);
    auto* insect = FindObjectOfType<CharacterController>();
    EXPECT_NE(insect, nullptr);
    if (!insect) return GameState::Home;
    GameController::changeGameState(GameState::Gameplay);
    if (!FightContentTest::RunToFight(60.0)) return GameController::gameState;
    const int before = insect->totallCollection;
    for (int f = 0; f < 60 * 60; ++f) {
        if (f % 20 == 0) FightContentTest::Tap();
        Engine::Get().Tick(kFightFrame);
        const GameState s = GameController::gameState;
        if (s == GameState::Complete || s == GameState::OnLizardLevelFail) break;
    }
    hits = insect->totallCollection - before;
    return GameController::gameState;
}

TEST_F(FightContentTest, TheLizardFallsOnTheThirdAttemptWithItsHealthKeptBetweenLoads) {
    PlayerPrefs::SetInt("LevelOfCharaLizardScene", 3);
    struct Attempt {
        GameState outcome;
        int stage;    // stored after the attempt
        float below;  // the stored health is under this
    };
    const Attempt attempts[] = {{GameState::OnLizardLevelFail, 1, 0.7f},
                                {GameState::OnLizardLevelFail, 2, 0.4f},
                                {GameState::Complete, 0, 0.001f}};
    int n = 0;
    for (const Attempt& a : attempts) {
        SCOPED_TRACE("attempt " + std::to_string(++n));
        int hits = 0;
        ASSERT_EQ(FightContentLizardAttempt(hits), a.outcome);
        EXPECT_GT(hits, 0);
        // Let the strike-back or the win play out before the next load.
        for (int f = 0; f < 60 * 3; ++f)
            Engine::Get().Tick(kFightFrame);
        EXPECT_EQ(InteractSyetem::Boss::CurrentEnemyAttackState(), a.stage);
        EXPECT_LT(PlayerPrefs::GetFloat(InteractSyetem::Boss::kHealthKey, 1.f), a.below);
        EXPECT_EQ(PlayerPrefs::GetInt("LevelOfCharaLizardScene", 0), 3 + n) << "a form per attempt";
        EXPECT_EQ(Fight::UpdateEndPoint(), 0) << "the lizard's fight is not the track's end";
        // The lizard's tongue took the three skulls before it: the third paid, the count is 0.
        for (const char* snack : {"Snack1", "Snack2", "Snack3"})
            EXPECT_EQ(GameObject::Find(snack), nullptr) << snack;
        EXPECT_EQ(InteractSyetem::Skull::SkullCOunt(), 0);
    }
}

}  // namespace
