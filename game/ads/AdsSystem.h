#pragma once
// Returns the ad code's program-wide state (the ad flags, the app-open manager, the consent
// step's statics, the loaded identifiers) to a fresh launch when the engine starts over.
// Install once, after AdSimulationSystem:  Engine::Get().AddSystem(&AdsSystem::Instance());

#include "engine/scene/EngineSystem.h"

class AdsSystem : public EngineSystem {
public:
    static AdsSystem& Instance();
    void Reset() override;

private:
    AdsSystem() = default;
};
