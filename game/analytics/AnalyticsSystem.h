#pragma once
// Hooks the analytics stand-ins into the frame loop. At the start of each frame it waits for
// dependency checks already released to answer and runs their main-thread continuations, so a
// check asked for in one frame has answered by the next on any machine; it points the
// analytics and attribution records at the settings store's folder (memory only when the store
// is), stamps records with the game's real time, and forwards the app's pause changes to the
// app-state notifier. Engine::Reset returns the stand-ins to fresh simulated SDKs.
// Install once:  Engine::Get().AddSystem(&AnalyticsSystem::Instance());

#include <filesystem>

#include "engine/scene/EngineSystem.h"

class AnalyticsSystem : public EngineSystem {
public:
    static AnalyticsSystem& Instance();

    void BeginFrame() override;
    void Reset() override;

    // The folder records go to now; empty when memory only.
    const std::filesystem::path& recordFolder() const { return folder_; }

private:
    AnalyticsSystem() = default;
    void FollowStore();

    std::filesystem::path folder_;
    bool folderKnown_ = false;
    bool pauseForwarded_ = false;
};
