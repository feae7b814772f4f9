#pragma once

// The game's own scenario steps:
//   {"state": "Gameplay"}  asks the game scene's state bus for a state, as a tap on the screen
//                          or a trigger on the track would;
//   {"autoplay": 90}       the autoplay bot plays the level in progress until the complete
//                          screen offers the next level; the step fails after 90 s of game time.
void RegisterGameScenarioSteps();
