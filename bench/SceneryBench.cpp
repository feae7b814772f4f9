// Placing a level's scenery: a 250 m winding track at the shipped levels' density, kept clear
// of its own path. The desktop pays it once, on the first frame that shows the level.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/Scenery.h"
#include "engine/render/SceneryPlacer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplinePath.h"

namespace {
// goal: under 5 ms, well inside the first frame's budget.
void BM_SceneryPlaceLevel(benchmark::State& state) {
    Engine::Reset();
    GameObject* go = GameObject::Create("Track");
    auto* path = go->AddComponent<SplinePath>();
    std::vector<Vector3> pts;
    for (int i = 0; i < 18; ++i) {
        const float z = 15.f * static_cast<float>(i);
        pts.emplace_back(2.f * std::sin(z * 0.05f), 0.f, z);
    }
    path->SetPoints(pts);
    auto* scenery = go->AddComponent<Scenery>();
    scenery->density = 1.4f;
    const std::vector<const SplinePath*> keepClear = {path};
    size_t pieces = 0;
    for (auto _ : state) {
        std::vector<SceneryPiece> placed = SceneryPlacer::Place(*scenery, path, keepClear);
        pieces = placed.size();
        benchmark::DoNotOptimize(placed.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces);
    Engine::Reset();
}
BENCHMARK(BM_SceneryPlaceLevel)->Unit(benchmark::kMillisecond)->MinTime(0.2);
}  // namespace
