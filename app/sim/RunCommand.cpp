#include <cmath>
#include <iostream>

#include "app/sim/SimCommands.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

int RunSceneCommand(const std::string& scene, double seconds) {
    if (!SceneManager::LoadSceneNow(scene)) {
        std::cerr << "scene '" << scene << "' could not be loaded\n";
        return 1;
    }
    constexpr float kFrame = 1.f / 60.f;
    const long frames = std::lround(seconds * 60.0);
    Engine& engine = Engine::Get();
    for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.Tick(kFrame);
    std::cout << "ran " << SceneManager::GetActiveScene().name << " for " << Time::time
              << " s (" << Time::frameCount << " frames, " << engine.objectCount()
              << " objects)\n";
    return 0;
}
