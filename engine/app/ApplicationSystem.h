#pragma once
// Hooks Application into the frame loop: a quit asked for during a frame runs the quit
// handlers at that frame's end, and Engine::Reset puts Application back to its defaults.
// Install once:  Engine::Get().AddSystem(&ApplicationSystem::Instance());

#include "engine/scene/EngineSystem.h"

class ApplicationSystem : public EngineSystem {
public:
    static ApplicationSystem& Instance();

    void Render() override;
    void Reset() override;

private:
    ApplicationSystem() = default;
};
