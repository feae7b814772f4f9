#pragma once

// Scenario steps for the race scene: {"raceautoplay": seconds}.
void RegisterRaceScenarioSteps();
