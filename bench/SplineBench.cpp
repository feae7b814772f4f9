// Path queries on a track about the size of a long level: 200 control points winding over a
// few hundred metres, the default resolution. The table is built before timing starts, so
// these are the per-call costs a mover pays every frame (point at a distance) and a path swap
// or edit pays once per runner (closest distance).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/spline/SplinePath.h"

namespace {

std::vector<Vector3> WindingTrack(int count) {
    std::vector<Vector3> pts;
    for (int i = 0; i < count; ++i) {
        float z = 3.f * static_cast<float>(i);
        pts.emplace_back(8.f * std::sin(z * 0.05f), 0.5f * std::sin(z * 0.11f), z);
    }
    return pts;
}

struct BenchPath {
    BenchPath() {
        Engine::Reset();
        path = GameObject::Create("Track")->AddComponent<SplinePath>();
        path->SetPoints(WindingTrack(200));
        length = path->length();
    }
    ~BenchPath() { Engine::Reset(); }
    SplinePath* path = nullptr;
    float length = 0.f;
};

// goal: under 0.5 µs a call, so every runner of a race can ask each frame without showing up.
void BM_SplinePointAtDistance(benchmark::State& state) {
    BenchPath b;
    const float step = b.length / 997.f;  // walks the whole track, never the same spot twice
    float d = 0.f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.path->GetPointAtDistance(d));
        d += step;
        if (d > b.length) d -= b.length;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplinePointAtDistance)->MinTime(0.2);

// goal: under 20 µs a call; it runs on path swaps and edits, a few times per level.
void BM_SplineClosestDistance(benchmark::State& state) {
    BenchPath b;
    std::vector<Vector3> probes;
    for (int i = 0; i < 64; ++i) {
        Vector3 p = b.path->GetPointAtDistance(b.length * static_cast<float>(i) / 64.f);
        probes.emplace_back(p.x + 1.5f, p.y + 0.3f, p.z - 0.7f);  // beside the track, like a swerve
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.path->GetClosestDistanceAlongPath(probes[next]));
        next = (next + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplineClosestDistance)->MinTime(0.2);

}  // namespace
