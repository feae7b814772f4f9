#pragma once

class Registry;

// Every component and record type of the engine, registered once at start-up.
void RegisterEngineTypes(Registry& registry);

// Adds the engine's services to the frame loop, in the order their hooks must run. Needed
// again after every Engine::Reset.
void InstallEngineSystems();
