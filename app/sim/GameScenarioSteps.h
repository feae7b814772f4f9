#pragma once

// The game's own scenario steps: {"state": "Gameplay"} asks the game scene's state bus for a
// state, as a tap on the screen or a trigger on the track would.
void RegisterGameScenarioSteps();
