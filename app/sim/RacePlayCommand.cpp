// `chitin-sim play --race N`: the race bot starts the game from the first scene of the build
// list, goes into the race from the game scene and wins N races, then prints a summary.

#include <chrono>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/sim/RaceAutoPlayer.h"
#include "app/sim/SimCommands.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/economy/CoinsManager.h"
#include "game/race/RaceLevelsManager.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {
// Seconds handed to each tick; the loop's own time is counted as frames over 60, so the two must
// change together.
constexpr float kRacePlayFrame = 1.f / 60.f;
}

int RunRacePlay(const PlayArgs& args) {
    RaceAutoPlayer::Options options;
    options.races = args.races;

    // A non-zero code leaves at once, before the bot is built and with no summary printed.
    if (int code = StartBotRun()) return code;

    const auto wallStart = std::chrono::steady_clock::now();
    RaceAutoPlayer bot(options, std::cout);
    Engine& engine = Engine::Get();
    long frames = 0;
    // The bot acts before each tick and is told the simulated time: after 90 frames it gets 1.5 s.
    // When a tick asks to quit, the bot still has one more turn, but no tick follows.
    while (bot.BeforeFrame(frames / 60.0) && !engine.quitRequested()) {
        engine.Tick(kRacePlayFrame);
        ++frames;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // The summary is printed for a failed run too, so the counts reached appear before the reason
    // goes to stderr.
    std::cout << "races won: " << bot.racesWon() << "\n";
    std::cout << "knock-outs: " << bot.knockOuts() << "\n";
    std::cout << "layouts raced:";
    for (int layout : bot.layouts())
        std::cout << " " << layout;
    std::cout << "\n";
    std::cout << "stored races won: " << RaceLevelsManager::CurrentRaceLevel() << "\n";
    std::cout << "coins: " << CoinsManager::Coins() << "\n";
    char line[120];
    std::snprintf(line, sizeof line, "simulated seconds: %.1f\nwall seconds: %.2f\n", frames / 60.0,
                  wall);
    std::cout << line;

    if (bot.succeeded()) return 0;
    // With no failure text from the bot, the end is put down to the game quitting.
    std::cerr << "chitin-sim play: "
              << (bot.failure().empty() ? std::string("the game quit before the races were won")
                                        : bot.failure())
              << "\n";
    return 1;
}
