/*
 * Runs AutoPlayer against the booted game at 60 simulated frames a second and checks how it
 * handles a revive, a retry, an unpaid revive, an endless level and a hidden insect. In each frame
 * the test's callback may change the game first, then the bot acts, and only then does the engine
 * tick. Outcomes are read from the bot's text output, its failure message and the level count in
 * PlayerPrefs. Game state, preferences and the ad simulation are shared by the process, so the
 * fixture boots and shuts down around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "app/sim/AutoPlayer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"
#include "game/player/CharacterController.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {

// The shipped game scene with its real interface: the bot must find and press the same buttons
// a player does. The tests play the game's part of a failure by raising Fail themselves.
class AutoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        BootOptions boot;
        boot.contentDir = std::filesystem::path(CHITIN_SOURCE_DIR) / "content";
        boot.seed = 1;
        boot.openPrefs = false;
        std::string error;
        ASSERT_TRUE(GameBoot::Boot(boot, error)) << error;
        // The tests read level progress back from PlayerPrefs, so values left by an earlier run
        // must go before the scene loads.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(AdSimulationSystem::Instance().ApplyStep({{"viewer", "watch"}}, error))
            << error;
        ASSERT_TRUE(SceneManager::LoadSceneNow("InsectScene"));
    }
    void TearDown() override {
        GameBoot::Shutdown();
        PlayerPrefs::DeleteAll();
    }

    // Ticks the game under the bot until it stops or `limit` simulated seconds pass; before
    // each frame `game` may step in.
    static double AutoPlayerRun(AutoPlayer& bot, double limit,
                                const std::function<void(double)>& game) {
        double now = 0.0;
        for (long frame = 0; now < limit; ++frame) {
            // Time is worked out from the frame number, not summed, so rounding does not build up.
            // The limit is tested before this line, so with a limit of 240 frame 14400 still runs
            // at exactly 240.0 and is the last.
            now = frame / 60.0;
            if (game) game(now);
            if (!bot.BeforeFrame(now)) break;
            Engine::Get().Tick(1.f / 60.f);
        }
        return now;
    }

    // Fails the level once, a few seconds into play.
    static std::function<void(double)> AutoPlayerFailOnce() {
        // Held by shared pointers because std::function may copy the lambda: every copy then sees
        // the same start time and the same failed flag. A start of -1 means play has not been seen
        // yet.
        auto playingSince = std::make_shared<double>(-1.0);
        auto failed = std::make_shared<bool>(false);
        return [playingSince, failed](double now) {
            if (*failed || GameController::gameState != GameState::Gameplay) return;
            if (*playingSince < 0.0) *playingSince = now;
            // Counted from the first Gameplay frame. If that was at 3.0, the failure is raised on
            // the first Gameplay frame at 7.0 or later.
            if (now - *playingSince < 4.0) return;
            GameController::changeGameState(GameState::Fail);
            *failed = true;
        };
    }
};

TEST_F(AutoPlayerTest, AWatchedReviveCarriesThePlayOnToTheEnd) {
    std::ostringstream out;
    AutoPlayer::Options options;
    options.levels = 1;
    options.revive = AutoPlayer::ReviveChoice::Watch;
    AutoPlayer bot(options, out);
    AutoPlayerRun(bot, 240.0, AutoPlayerFailOnce());
    EXPECT_TRUE(bot.succeeded()) << bot.failure() << "\n" << out.str();
    EXPECT_NE(out.str().find("level 1: fail"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(revive)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("level 1: complete"), std::string::npos) << out.str();
    // Pressed, not worked around: every button it needed was there to press.
    EXPECT_EQ(out.str().find("note:"), std::string::npos) << out.str();
    EXPECT_EQ(PlayerPrefs::GetInt("InsectScene", 0), 1);
}

TEST_F(AutoPlayerTest, NoThanksRetriesTheSameLevel) {
    std::ostringstream out;
    AutoPlayer::Options options;
    options.levels = 1;
    options.revive = AutoPlayer::ReviveChoice::Skip;
    AutoPlayer bot(options, out);
    AutoPlayerRun(bot, 240.0, AutoPlayerFailOnce());
    EXPECT_TRUE(bot.succeeded()) << bot.failure() << "\n" << out.str();
    const std::string text = out.str();
    // The later searches start from this position, so the retry and the completion must come after
    // the failure in the text.
    size_t fail = text.find("level 1: fail");
    ASSERT_NE(fail, std::string::npos) << text;
    EXPECT_NE(text.find("(retry)", fail), std::string::npos) << text;
    EXPECT_NE(text.find("level 1: complete", fail), std::string::npos) << text;
    EXPECT_EQ(text.find("note:"), std::string::npos) << text;
    EXPECT_EQ(bot.levelsCompleted(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("InsectScene", 0), 1);
}

TEST_F(AutoPlayerTest, ARevivingAdThatNeverFillsEndsInNoThanks) {
    std::string error;
    // With both rewarded sources at a fill rate of 0 no ad can be shown, so choosing Watch has to
    // end in a retry.
    ASSERT_TRUE(AdSimulationSystem::Instance().ApplyStep(
        {{"formats",
          {{"mediation.rewarded", {{"fillRate", 0.0}}}, {"direct.rewarded", {{"fillRate", 0.0}}}}}},
        error))
        << error;
    std::ostringstream out;
    AutoPlayer::Options options;
    options.levels = 1;
    options.revive = AutoPlayer::ReviveChoice::Watch;
    AutoPlayer bot(options, out);
    AutoPlayerRun(bot, 280.0, AutoPlayerFailOnce());
    EXPECT_TRUE(bot.succeeded()) << bot.failure() << "\n" << out.str();
    EXPECT_NE(out.str().find("(the revive was not paid; retry)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("level 1: complete"), std::string::npos) << out.str();
}

TEST_F(AutoPlayerTest, ALevelThatNeverEndsIsReportedAtTheTimeLimit) {
    std::ostringstream out;
    AutoPlayer::Options options;
    options.levels = 1;
    options.revive = AutoPlayer::ReviveChoice::Skip;
    // Well below the 120 seconds given to the run, so the bot's own limit ends it and sets the
    // failure message.
    options.levelTimeLimit = 30.0;
    AutoPlayer bot(options, out);
    // Every attempt fails a moment into play.
    AutoPlayerRun(bot, 120.0, [](double) {
        if (GameController::gameState == GameState::Gameplay)
            GameController::changeGameState(GameState::Fail);
    });
    EXPECT_FALSE(bot.succeeded());
    EXPECT_NE(bot.failure().find("level 1 did not complete within 30 simulated seconds"),
              std::string::npos)
        << bot.failure();
    EXPECT_EQ(bot.levelsCompleted(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("InsectScene", 0), 0);
}

// The bot watches what the player sees: a form hidden while play goes on is a fault, a form
// hidden for a death's last moments is not.
TEST_F(AutoPlayerTest, AnInsectThatPlaysOnWithItsFormHiddenIsReported) {
    struct Case {
        double hiddenFor;
        bool reported;
    };
    for (Case c : {Case{1.5, false}, Case{30.0, true}}) {
        SCOPED_TRACE(c.hiddenFor);
        // The fixture sets up only once per test, so each case restarts the game by hand. The
        // TearDown after the test then pairs with the last SetUp here.
        TearDown();
        SetUp();
        std::ostringstream out;
        AutoPlayer::Options options;
        options.levels = 1;
        AutoPlayer bot(options, out);
        double hiddenAt = -1.0;
        AutoPlayerRun(bot, 240.0, [&](double now) {
            // Looked up anew each frame, so no pointer is kept across a scene load.
            auto* insect = FindObjectOfType<CharacterController3::CharacterController>();
            GameObject* form = insect ? insect->currentInsect.get() : nullptr;
            if (!form || GameController::gameState != GameState::Gameplay) return;
            if (hiddenAt < 0.0 && now > 10.0) hiddenAt = now;
            // Hides the form from hiddenAt on and shows it again once hiddenFor has passed: hidden
            // just after 10 seconds, the 1.5 case is back at about 11.5, while the 30 case stays
            // hidden long enough to be reported.
            if (hiddenAt >= 0.0) form->SetActive(now - hiddenAt >= c.hiddenFor);
        });
        EXPECT_EQ(bot.succeeded(), !c.reported) << bot.failure() << "\n" << out.str();
        if (c.reported) {
            EXPECT_NE(bot.failure().find("hidden"), std::string::npos) << bot.failure();
        }
    }
}

}  // namespace
