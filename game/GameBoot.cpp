/*
 * Brings the process to the point where scenes can run, and takes it down again. The content
 * folder is checked before anything else is opened, because it is the one condition that makes
 * Boot return false. InstallServices stands apart from Boot so that a reset engine can be given
 * its systems again, while the type flag and the seed live outside the engine and keep their
 * values.
 */
#include "game/GameBoot.h"

#include <chrono>

#include "engine/EngineSetup.h"
#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "game/GameTypes.h"
#include "game/ads/AdsIds.h"
#include "game/ads/AdsSystem.h"
#include "game/analytics/AnalyticsSystem.h"
#include "platform/ads/AdSimulationSystem.h"

namespace {
// Kept so that seed() can report it; passing the same number in BootOptions::seed starts the
// generator from the same state.
uint64_t gSeed = 0;
bool gTypesRegistered = false;
}  // namespace

bool GameBoot::Boot(const BootOptions& options, std::string& error) {
    // A second Boot in the same process must not add the types again.
    if (!gTypesRegistered) {
        RegisterAllTypes(Registry::Get());
        gTypesRegistered = true;
    }
    if (!options.contentDir.empty()) Resources::SetContentRoot(options.contentDir);
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a path that can't be examined
    // is reported like a missing folder.
    if (!std::filesystem::is_directory(Resources::ContentRoot(), ec)) {
        error = "content folder not found: " + Resources::ContentRoot().string();
        return false;
    }
    BuildList::Reload();
    if (options.openPrefs) {
        auto dir = options.dataDir.empty() ? PlayerPrefs::DefaultDataDir() : options.dataDir;
        PlayerPrefs::Open(dir);
    }
    gSeed =
        options.seed
            ? *options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    Random::InitState(gSeed);
    AdsIds::Load();  // a malformed identifier is reported now, not at the first ad
    InstallServices();
    return true;
}

void GameBoot::InstallServices() {
    InstallEngineSystems();
    Engine& e = Engine::Get();
    e.AddSystem(&AdSimulationSystem::Instance());
    e.AddSystem(&AdsSystem::Instance());
    e.AddSystem(&AnalyticsSystem::Instance());
}

void GameBoot::Shutdown() {
    // The engine goes first, so what runs during its teardown comes before the store is closed.
    Engine::Reset();
    PlayerPrefs::Close();
}

uint64_t GameBoot::seed() {
    return gSeed;
}
