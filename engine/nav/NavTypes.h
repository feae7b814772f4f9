#pragma once

class Registry;

// The navigation components: sources, the surface that bakes them, and agents.
void RegisterNavTypes(Registry& registry);
