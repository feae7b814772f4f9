#include "app/sim/RaceScenarioSteps.h"

#include <cmath>
#include <sstream>

#include "app/sim/RaceAutoPlayer.h"
#include "app/sim/ScenarioRunner.h"
#include "engine/scene/Engine.h"

namespace {

constexpr float kRaceStepFrame = 1.f / 60.f;

// {"raceautoplay": seconds}: the race bot plays the race in progress as a player would (it
// dodges the hurdles, takes the speed pads, tries again after a knock-out) until the complete
// panel offers the next race, within that many seconds of game time.
bool RaceAutoplayStep(const ScenarioRunner::Json& value, std::string& error) {
    if (!value.is_number() || value.get<double>() <= 0) {
        error = "\"raceautoplay\" takes the most seconds the race may take";
        return false;
    }
    RaceAutoPlayer::Options options;
    options.races = 1;
    options.raceTimeLimit = value.get<double>();
    options.sceneTimeLimit = value.get<double>();
    std::ostringstream report;
    RaceAutoPlayer bot(options, report);
    const long limit = std::lround(value.get<double>() * 60.0);
    long frames = 0;
    while (frames <= limit && bot.BeforeFrame(frames / 60.0)) {
        Engine::Get().Tick(kRaceStepFrame);
        ++frames;
    }
    if (bot.succeeded()) return true;
    std::string said = report.str();
    while (!said.empty() && said.back() == '\n')
        said.pop_back();
    error = "raceautoplay: " +
            (bot.failure().empty() ? "the race did not end in time" : bot.failure()) +
            (said.empty() ? "" : " [" + said + "]");
    return false;
}

}  // namespace

void RegisterRaceScenarioSteps() {
    ScenarioRunner::AddStep("raceautoplay", RaceAutoplayStep);
}
