#pragma once

class Registry;

// Every component and record type of the engine, registered once at start-up.
void RegisterEngineTypes(Registry& registry);
