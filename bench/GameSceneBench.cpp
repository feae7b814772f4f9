// The game scene with a full layout: one frame of play, and a level reload.

#include <benchmark/benchmark.h>

#include "bench/HeapCounter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/GameBoot.h"
#include "game/flow/GameController.h"

namespace {
constexpr float kFrameGameSceneBench = 1.f / 60.f;

bool StartGameScene() {
    Engine::Reset();
    GameBoot::InstallServices();
    return SceneManager::LoadSceneNow("InsectScene");
}

void BM_GameSceneFrame(benchmark::State& state) {
    if (!StartGameScene()) {
        state.SkipWithError("InsectScene did not load");
        return;
    }
    GameController::changeGameState(GameState::Gameplay);
    for (int i = 0; i < 60; ++i)
        Engine::Get().Tick(kFrameGameSceneBench);  // past the start-up work
    const uint64_t before = BenchHeapAllocations();
    // What is left are gameplay events (a spawn, an analytics event): how often they come.
    int64_t allocatingFrames = 0;
    for (auto _ : state) {
        const uint64_t frameStart = BenchHeapAllocations();
        Engine::Get().Tick(kFrameGameSceneBench);
        if (BenchHeapAllocations() != frameStart) ++allocatingFrames;
    }
    if (BenchHeapCountingWorks()) {
        const auto frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] =
            static_cast<double>(BenchHeapAllocations() - before) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
    }
    Engine::Reset();
}
// goal: <= 83 us per frame on one core (>= 200 simulated seconds per wall second)
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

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
