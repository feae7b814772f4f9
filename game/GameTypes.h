#pragma once

class Registry;

// Every component and record type of the game, and of the layers below it.
void RegisterAllTypes(Registry& registry);
