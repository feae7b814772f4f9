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
constexpr int kGameSceneBenchLevelFrames = 60 * 600;  // ten minutes: a level that never ends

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

// Plays the level on until it ends (or a long while passes); true when it ended.
bool PlayLevelThrough() {
    for (int i = 0; i < kGameSceneBenchLevelFrames; ++i) {
        if (GameController::gameState != GameState::Gameplay) return true;
        Engine::Get().Tick(kFrameGameSceneBench);
    }
    return false;
}

// Frames of play: the insect runs the track (nobody steers), eats, gets hit, evolves. A whole
// level is played first, unmeasured, so that every kept list has grown to its working size. A
// level that ends is loaded again, and its first two seconds played, outside the measured
// frames. Only the frame is timed and its allocations counted. The frame a level ends in is
// timed like any other, but it is not a steady one (the level's analytics events, the end
// panel): its allocations are counted apart, per level end.
void BM_GameSceneFrame(benchmark::State& state) {
    Engine::Reset();
    GameBoot::InstallServices();
    if (!StartPlayedLevel() || !PlayLevelThrough() || !StartPlayedLevel()) {
        state.SkipWithError("InsectScene did not load, or its level did not end");
        return;
    }
    uint64_t allocations = 0, levelEndAllocations = 0;
    int64_t allocatingFrames = 0, steadyFrames = 0;
    int64_t levelsEnded = 0;
    for (auto _ : state) {
        if (GameController::gameState != GameState::Gameplay) {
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
        if (GameController::gameState != GameState::Gameplay) {
            ++levelsEnded;
            levelEndAllocations += frameAllocations;
        } else {
            ++steadyFrames;
            allocations += frameAllocations;
            if (frameAllocations != 0) ++allocatingFrames;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    if (BenchHeapCountingWorks() && steadyFrames > 0) {
        const auto frames = static_cast<double>(steadyFrames);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
        if (levelsEnded > 0) {
            state.counters["allocs_per_level_end"] =
                static_cast<double>(levelEndAllocations) / static_cast<double>(levelsEnded);
        }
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
