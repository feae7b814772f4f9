#include "app/sim/GameScenarioSteps.h"

#include <cmath>
#include <sstream>

#include "app/sim/AutoPlayer.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/ValueCodec.h"
#include "game/flow/GameController.h"

namespace {
using GameStepJson = nlohmann::json;

constexpr float kAutoplayFrame = 1.f / 60.f;

// {"autoplay": seconds}: the autoplay bot plays the level in progress as a player would (it
// steers, eats, dodges, sits through the lessons, revives through a watched ad) until the
// complete screen offers the next level, within that many seconds of game time.
bool AutoplayStep(const GameStepJson& value, std::string& error) {
    if (!value.is_number() || value.get<double>() <= 0) {
        error = "\"autoplay\" takes the most seconds the level may take";
        return false;
    }
    AutoPlayer::Options options;
    options.levels = 1;
    options.levelTimeLimit = value.get<double>();
    std::ostringstream report;
    AutoPlayer bot(options, report);
    const long limit = std::lround(value.get<double>() * 60.0);
    long frames = 0;
    while (frames <= limit && bot.BeforeFrame(frames / 60.0)) {
        Engine::Get().Tick(kAutoplayFrame);
        ++frames;
    }
    if (bot.succeeded()) return true;
    std::string said = report.str();
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    error =
        "autoplay: " + (bot.failure().empty() ? "the level did not end in time" : bot.failure()) +
        (said.empty() ? "" : " [" + said + "]");
    return false;
}

bool GameStateStep(const GameStepJson& value, std::string& error) {
    GameState state = GameState::Home;
    std::vector<std::string> errors;
    ValueCodec::Context ctx{"state", &errors, nullptr, nullptr};
    if (!ValueCodec::Read(*Registry::ValueOf<GameState>(), &state, value, ctx, "")) {
        error = errors.empty() ? "expected a game state name" : errors.front();
        return false;
    }
    if (GameController::changeGameState.Empty()) {
        error = "no GameController in the loaded scenes";
        return false;
    }
    GameController::changeGameState(state);
    return true;
}
}  // namespace

void RegisterGameScenarioSteps() {
    ScenarioRunner::AddStep("state", GameStateStep);
    ScenarioRunner::AddStep("autoplay", AutoplayStep);
}
