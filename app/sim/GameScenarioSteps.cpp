#include "app/sim/GameScenarioSteps.h"

#include "app/sim/ScenarioRunner.h"
#include "engine/scene/Registry.h"
#include "engine/scene/ValueCodec.h"
#include "game/flow/GameController.h"

void RegisterGameScenarioSteps() {
    ScenarioRunner::AddStep("state", [](const nlohmann::json& value, std::string& error) {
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
    });
}
