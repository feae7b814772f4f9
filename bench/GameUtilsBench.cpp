// Costs of the shared helpers the game leans on every frame or every store access: the
// function timers' frame pass and a typed setting written and read back.

#include <benchmark/benchmark.h>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Engine.h"
#include "game/economy/ExtendedPrefs.h"
#include "game/utils/FunctionTimer.h"

namespace {

// 200 live timers (far more than any scene holds) counted down by one frame.
void BM_FunctionTimerFrame(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < 200; ++i)
        MergeSystem::FunctionTimer::Create([] {}, 1e9f, "bench");
    for (auto _ : state)
        Engine::Get().Tick(1.f / 60.f);
    MergeSystem::FunctionTimer::StopeTimer("bench");
    Engine::Reset();
}
// goal: <= 20 us per frame with 200 timers
BENCHMARK(BM_FunctionTimerFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// One SetVector3 and GetVector3 pair on the in-memory store (the file store adds its commit).
void BM_ExtendedPrefsVector3RoundTrip(benchmark::State& state) {
    if (PlayerPrefs::IsOpen()) {  // never write into a player's real store
        state.SkipWithError("the settings store is open on disk");
        return;
    }
    Vector3 v{1.25f, -3.5f, 0.1f};
    for (auto _ : state) {
        ExtendedPrefs::SetVector3("bench.v3", v);
        benchmark::DoNotOptimize(v = ExtendedPrefs::GetVector3("bench.v3"));
    }
    PlayerPrefs::DeleteKey("bench.v3");
}
// goal: <= 10 us per write and read, excluding the store's disk commit
BENCHMARK(BM_ExtendedPrefsVector3RoundTrip)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
