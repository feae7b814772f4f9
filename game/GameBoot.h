#pragma once
// Start-up shared by both front ends: types, content folder, settings store, random seed and
// the engine's services, in that order.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct BootOptions {
    std::filesystem::path dataDir;     // empty: the default data folder
    std::filesystem::path contentDir;  // empty: the default content folder
    std::optional<uint64_t> seed;      // none: a seed from the clock
    bool openPrefs = true;
};

class GameBoot {
public:
    // False only when the content folder is missing; a store that cannot be opened leaves the
    // game running on an in-memory store, as the store itself promises.
    static bool Boot(const BootOptions& options, std::string& error);
    // Adds the engine's services to a fresh engine (after Engine::Reset, too).
    static void InstallServices();
    static void Shutdown();
    static uint64_t seed();
};
