// `chitin-sim play`: the autoplay bot plays track levels from the first scene of the build list,
// as a player would start the game, at the fixed step, and prints a line per level and a summary.

#include <chrono>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/sim/AutoPlayer.h"
#include "app/sim/OpenWorldBot.h"
#include "app/sim/SimCommands.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/economy/CoinsManager.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {
// The bots are told the time as frames / 60.0, so this step and that divisor have to change
// together, or their time limits drift from simulated time.
constexpr float kPlayFrame = 1.f / 60.f;
}

// Returns 0 when the run can start, otherwise the process exit code: 2 for a rejected ad policy, 1
// for a scene that did not load. The ad policy goes in first, so it already applies when the first
// scene comes up.
int StartBotRun() {
    std::string error;
    // The mask keeps the low 32 bits of the seed: 0x100000005 is passed on as 5.
    nlohmann::json policy = {{"viewer", "watch"},
                             {"seed", static_cast<uint32_t>(GameBoot::seed() & 0xffffffffu)}};
    if (!AdSimulationSystem::Instance().ApplyStep(policy, error)) {
        std::cerr << "chitin-sim play: ad simulation: " << error << "\n";
        return 2;
    }
    const std::string* first = BuildList::NameAt(0);
    std::vector<std::string> errors;
    // A null name, from an empty build list, short-circuits before the dereference and leaves
    // errors empty, hence the check before front().
    if (!first || !SceneManager::LoadSceneNow(*first, LoadSceneMode::Single, &errors)) {
        std::cerr << "chitin-sim play: cannot load the first scene of the build list"
                  << (errors.empty() ? "" : ": " + errors.front()) << "\n";
        return 1;
    }
    return 0;
}

int RunPlayCommand(const PlayArgs& args) {
    AutoPlayer::Options options;
    options.levels = args.levels;
    options.lizard = args.lizard;
    options.revive =
        args.revive == "skip" ? AutoPlayer::ReviveChoice::Skip : AutoPlayer::ReviveChoice::Watch;

    if (int code = StartBotRun()) return code;

    const auto wallStart = std::chrono::steady_clock::now();
    AutoPlayer bot(options, std::cout);
    Engine& engine = Engine::Get();
    long frames = 0;
    // The bot acts before the tick so that its input is queued for that same frame. Once it
    // returns false no further tick runs, and frames holds the number of ticks done: 90 frames is
    // 1.5 simulated seconds.
    while (bot.BeforeFrame(frames / 60.0) && !engine.quitRequested()) {
        engine.Tick(kPlayFrame);
        ++frames;
    }
    // The open world is entered from the last level's complete screen.
    OpenWorldBot roamer({}, std::cout);
    // Roaming needs the track levels to have succeeded, since a failed run does not end on a
    // complete screen. The frame counter carries on, so the roamer's clock does not restart at
    // zero.
    const bool roam = args.openWorld && bot.succeeded();
    if (roam) {
        while (roamer.BeforeFrame(frames / 60.0) && !engine.quitRequested()) {
            engine.Tick(kPlayFrame);
            ++frames;
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    const std::string scene = bot.gameScene();
    char line[120];
    std::cout << "levels completed: " << bot.levelsCompleted() << "\n";
    std::cout << "coins: " << CoinsManager::Coins() << "\n";
    std::cout << "coins earned: " << bot.coinsEarned() << "\n";
    if (args.lizard) std::cout << "lizard attempts: " << bot.lizardAttempts() << "\n";
    if (!scene.empty()) {
        // The stored level counts from zero, so a stored 4 prints as 5 and a missing key prints as
        // 1.
        std::cout << "stored level: " << PlayerPrefs::GetInt(scene, 0) + 1 << "\n";
        std::cout << "stored stage: " << PlayerPrefs::GetInt("LevelOfChara" + scene, 0) << "\n";
    }
    std::cout << "upgrades bought: " << bot.purchases() << "\n";
    if (roam) {
        std::cout << "creatures eaten: " << roamer.eaten() << "\n";
        std::cout << "open world run: "
                  << (roamer.ending().empty() ? "unfinished" : roamer.ending()) << "\n";
    }
    std::snprintf(line, sizeof line, "simulated seconds: %.1f\nwall seconds: %.2f\n", frames / 60.0,
                  wall);
    std::cout << line;

    // An open-world failure decides the exit code even though the levels were won. An empty
    // failure text here means the loop stopped on quitRequested() before the bot was done.
    if (roam && !roamer.succeeded()) {
        std::cerr << "chitin-sim play: open world: "
                  << (roamer.failure().empty()
                          ? std::string("the game quit before the run was over")
                          : roamer.failure())
                  << "\n";
        return 1;
    }
    if (bot.succeeded()) return 0;
    std::cerr << "chitin-sim play: "
              << (bot.failure().empty() ? std::string("the game quit before the run was over")
                                        : bot.failure())
              << "\n";
    return 1;
}
