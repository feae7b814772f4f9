// Cost of the tween pass: 10,000 live move tweens advanced by one frame, and the heap
// allocations that pass makes (counted as HeapCounter.h says).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/HeapCounter.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr int kTweens = 10000;
constexpr float kTweenFrame = 1.f / 60.f;

void BM_Tweens10k(benchmark::State& state) {
    Engine::Reset();
    Engine::Get().AddSystem(&TweenSystem::Instance());
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        const float x = static_cast<float>(i % 100);
        const float z = static_cast<float>(i / 100);
        t->SetPosition({x, 0.f, z});
        Tweens::DOMove(t, {x, 5.f, z}, 2.f).SetLoops(-1, LoopType::Yoyo);
    }
    TweenSystem& tweens = TweenSystem::Instance();
    tweens.Advance(kTweenFrame, kTweenFrame);  // the first step reads the start values
    const bool counting = BenchHeapCountingWorks();
    const uint64_t before = BenchHeapAllocations();
    for (auto _ : state)
        tweens.Advance(kTweenFrame, kTweenFrame);
    const uint64_t allocations = BenchHeapAllocations() - before;

    if (counting) {
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    } else {
        state.SetLabel("allocations not counted: operator new is replaced elsewhere");
    }
    if (tweens.ActiveCount() != static_cast<size_t>(kTweens)) {
        state.SkipWithError("tweens died during the run");
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    Engine::Reset();
}
// goal: <= 100 us per frame for 10,000 move tweens; 0 heap allocations per frame (steady state)
BENCHMARK(BM_Tweens10k)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// The floor under the figure above: the same 10,000 transforms written straight, with the
// handle look-up every tween step needs and no tween bookkeeping. Read BM_Tweens10k against it
// on a loaded or slow machine.
void BM_TransformWrites10k(benchmark::State& state) {
    Engine::Reset();
    std::vector<ObjectId> ids;
    ids.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i)
        ids.push_back(GameObject::Create("mover")->transform()->id());
    float y = 0.f;
    for (auto _ : state) {
        y += kTweenFrame;
        for (ObjectId id : ids) {
            static_cast<Transform*>(Object::Resolve(id))->SetPosition({1.f, y, 1.f});
        }
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    Engine::Reset();
}
// goal: reference only (no target): the cost of the transform writes themselves
BENCHMARK(BM_TransformWrites10k)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace
