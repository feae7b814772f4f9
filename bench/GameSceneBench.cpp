// The game scene with a full layout: one frame of play, and a level reload.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/HeapCounter.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"

namespace {
constexpr float kFrameGameSceneBench = 1.f / 60.f;
constexpr int kGameSceneBenchLevel = 3;  // stored as the number of levels done
// A level's first two seconds: its start events, and the analytics service a second in.
constexpr int kGameSceneBenchStartFrames = 120;

bool StartGameScene() {
    Engine::Reset();
    GameBoot::InstallServices();
    return SceneManager::LoadSceneNow("InsectScene");
}

// A level past the lessons, so no frame waits on a lesson's button, played from its start.
bool StartPlayedLevel() {
    PlayerPrefs::SetInt("InsectScene", kGameSceneBenchLevel);
    if (!SceneManager::LoadSceneNow("InsectScene")) return false;
    Engine::Get().Tick(kFrameGameSceneBench);  // the scene's Start, which shows home
    GameController::changeGameState(GameState::Gameplay);
    for (int i = 0; i < kGameSceneBenchStartFrames; ++i)
        Engine::Get().Tick(kFrameGameSceneBench);  // past the level's start-up work
    return GameController::gameState == GameState::Gameplay;
}

// Frames of play: the insect runs the track (nobody steers), eats, gets hit, evolves. A level
// that ends is loaded again, and its first second played, outside the measured frames, so
// every measured frame is a steady played one. Only the frame is timed and its allocations
// counted.
void BM_GameSceneFrame(benchmark::State& state) {
    Engine::Reset();
    GameBoot::InstallServices();
    if (!StartPlayedLevel()) {
        state.SkipWithError("InsectScene did not load");
        return;
    }
    uint64_t allocations = 0;
    int64_t allocatingFrames = 0;
    int64_t levelsEnded = 0;
    for (auto _ : state) {
        if (GameController::gameState != GameState::Gameplay) {
            ++levelsEnded;
            if (!StartPlayedLevel()) {
                state.SkipWithError("InsectScene did not reload");
                break;
            }
        }
        const uint64_t frameStart = BenchHeapAllocations();
        const auto start = std::chrono::steady_clock::now();
        Engine::Get().Tick(kFrameGameSceneBench);
        const auto end = std::chrono::steady_clock::now();
        const uint64_t frameAllocations = BenchHeapAllocations() - frameStart;
        allocations += frameAllocations;
        if (frameAllocations != 0) ++allocatingFrames;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    const auto frames = static_cast<double>(state.iterations());
    if (BenchHeapCountingWorks()) {
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
    }
    state.counters["levels_ended"] = static_cast<double>(levelsEnded);
    Engine::Reset();
}
// goal: <= 83 us per frame on one core (>= 200 simulated seconds per wall second)
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.3);

void BM_LevelReload(benchmark::State& state) {
    if (!StartGameScene()) {
        state.SkipWithError("InsectScene did not load");
        return;
    }
    for (auto _ : state) {
        if (!SceneManager::LoadSceneNow("InsectScene")) state.SkipWithError("reload failed");
    }
    Engine::Reset();
}
// goal: <= 16 ms per reload of the game scene
BENCHMARK(BM_LevelReload)->Unit(benchmark::kMillisecond)->Iterations(20);
}  // namespace
