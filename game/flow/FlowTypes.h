#pragma once

class Registry;

// The game-flow components and records (the state bus included).
void RegisterFlowTypes(Registry& registry);
