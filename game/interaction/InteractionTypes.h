#pragma once

class Registry;

// The interaction system's effectors and level scripts.
void RegisterInteractionTypes(Registry& registry);
