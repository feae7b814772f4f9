#pragma once

class Registry;

// The race track objects, the track levels' side-path triggers among them.
void RegisterRaceTypes(Registry& registry);
