#include "app/sim/AdsScenarioSteps.h"

#include "app/sim/ScenarioRunner.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsSystem.h"
#include "game/ads/GoogleAppTracking.h"
#include "platform/ads/AdRequestLog.h"
#include "platform/ads/AdSimulationSystem.h"

void RegisterAdsScenarioSteps() {
    ScenarioRunner::AddStep("ads", [](const ScenarioRunner::Json& value, std::string& error) {
        // Installing twice is harmless; a scenario may set the policy before anything else.
        Engine::Get().AddSystem(&AdSimulationSystem::Instance());
        Engine::Get().AddSystem(&AdsSystem::Instance());
        return AdSimulationSystem::Instance().ApplyStep(value, error);
    });
    // A number is a request count; a string is the last value set under that key.
    ScenarioRunner::AddExpectation("adrequest:",
                                   [](const std::string& rest, const ScenarioRunner::Json& expected,
                                      ScenarioRunner::Json& found) {
                                       if (rest == "game.sceneChange") {
                                           found = GoogleAppTracking::sceneChangeRequests;
                                       } else if (expected.is_string()) {
                                           found = AdRequestLog::Value(rest);
                                       } else {
                                           found = AdRequestLog::Get(rest);
                                       }
                                       return found == expected;
                                   });
}
