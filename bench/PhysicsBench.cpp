// Physics step costs with many moving trigger volumes (pickups, sensors, zones) and a few rigid
// bodies passing through them, the load of a busy open-world level. The brute-force run pairs
// every collider with every other one over the same scene and checks, step by step, that it
// finds exactly the enter and exit events the physics step found.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "bench/HeapCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace {

void Doublings(benchmark::internal::Benchmark* b) {
    for (int n = 1000; n <= 16000; n *= 2)
        b->Arg(n);
}

using Clock = std::chrono::steady_clock;
using StepEvent = PhysicsSystem::StepEvent;

constexpr int kBodies = 20;

// Volumes at a fixed density (one per 9 m²), so a bigger scene is a wider one, not a denser one.
class Scene {
public:
    explicit Scene(int volumes) {
        Engine::Reset();
        Engine::Get().AddSystem(&PhysicsSystem::Instance());  // so the reset at the end clears it
        Time::fixedDeltaTime = 0.02f;
        Physics::autoSyncTransforms = false;
        half_ = std::sqrt(static_cast<float>(volumes)) * 1.5f;
        std::mt19937 rng(7);
        auto uni = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        for (int i = 0; i < volumes + kBodies; ++i) {
            const bool body = i >= volumes;
            GameObject* go = GameObject::Create(body ? "Body" : "Volume");
            go->transform()->SetPosition({uni(-half_, half_), uni(-1, 1), uni(-half_, half_)});
            if (body) {
                go->AddComponent<Rigidbody>()->isKinematic = true;
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = 1.5f;
                s->isTrigger = i % 5 == 0;
            } else if (i % 2 == 0) {
                auto* s = go->AddComponent<SphereCollider>();
                s->radius = uni(0.3f, 0.8f);
                s->isTrigger = true;
            } else {
                auto* b = go->AddComponent<BoxCollider>();
                b->size = {uni(0.5f, 1.5f), uni(0.5f, 1.5f), uni(0.5f, 1.5f)};
                b->isTrigger = true;
            }
            float speed = body ? 5.f : 1.f;
            movers_.push_back({go->transform(), {uni(-speed, speed), 0, uni(-speed, speed)}});
        }
        for (int i = 0; i < 10; ++i)
            Step();  // settle: every list built and sorted once
    }
    ~Scene() { Engine::Reset(); }

    void Move() {
        const float dt = Time::fixedDeltaTime;
        for (Mover& m : movers_) {
            glm::vec3 p = glm::vec3(m.transform->localPosition()) + m.velocity * dt;
            if (std::fabs(p.x) > half_) m.velocity.x = -m.velocity.x;
            if (std::fabs(p.z) > half_) m.velocity.z = -m.velocity.z;
            m.transform->SetLocalPosition(p);
        }
    }
    void Step() {
        Move();
        PhysicsSystem::Instance().FixedStep();
    }

private:
    struct Mover {
        Transform* transform;
        glm::vec3 velocity;
    };
    std::vector<Mover> movers_;
    float half_ = 0.f;
};

void BM_TriggerVolumes(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    size_t events = 0;
    uint64_t allocations = 0;  // in the steps alone; pairs come and go in every one of them
    for (auto _ : state) {
        scene.Move();
        const uint64_t before = BenchHeapAllocations();
        auto t0 = Clock::now();
        PhysicsSystem::Instance().FixedStep();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        allocations += BenchHeapAllocations() - before;
        events += PhysicsSystem::Instance().stepEvents().size();
    }
    if (BenchHeapCountingWorks()) {
        state.counters["allocs_per_step"] = benchmark::Counter(static_cast<double>(allocations),
                                                               benchmark::Counter::kAvgIterations);
    }
    state.counters["per_volume"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
    state.counters["events_per_step"] =
        benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
// goal: ≤ 20 ns per volume per step (per_volume), growing ≤ 1.3× per doubling of the volumes
BENCHMARK(BM_TriggerVolumes)
    ->Apply(Doublings)
    ->UseManualTime()
    ->MinTime(0.2)
    ->Unit(benchmark::kMicrosecond);

// Every pair checked with the same pairing rules and the same exact shape test.
std::set<std::pair<uint64_t, uint64_t>> BruteForcePairs() {
    struct Entry {
        WorldShape shape;
        bool trigger;
        ObjectId body;
        int layer;
        uint64_t id;
    };
    std::vector<Entry> all;
    Engine::Get().ForEachObject([&](GameObject* go) {
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!c->enabled()) continue;
            Rigidbody* rb = go->GetComponentInParent<Rigidbody>();
            all.push_back({c->worldShape(), c->isTrigger, rb ? rb->id() : ObjectId{}, go->layer,
                           c->id().Packed()});
        }
    });
    std::set<std::pair<uint64_t, uint64_t>> pairs;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Entry& a = all[i];
            const Entry& b = all[j];
            if (!a.trigger && !b.trigger) continue;
            if (!a.body && !b.body) continue;
            if (a.body == b.body) continue;
            if (Physics::GetIgnoreLayerCollision(a.layer, b.layer)) continue;
            if (!WorldShape::Overlap(a.shape, b.shape)) continue;
            pairs.emplace(std::min(a.id, b.id), std::max(a.id, b.id));
        }
    }
    return pairs;
}

void BM_TriggerVolumesBruteForce(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Scene scene(n);
    auto before = BruteForcePairs();
    size_t steps = 0;
    for (auto _ : state) {
        scene.Step();
        auto t0 = Clock::now();
        auto after = BruteForcePairs();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        std::vector<StepEvent> expected, ours;
        for (const auto& p : before) {
            if (!after.contains(p)) {
                expected.push_back({StepEvent::Kind::TriggerExit, ObjectId::FromPacked(p.first),
                                    ObjectId::FromPacked(p.second)});
            }
        }
        for (const auto& p : after) {
            if (!before.contains(p)) {
                expected.push_back({StepEvent::Kind::TriggerEnter, ObjectId::FromPacked(p.first),
                                    ObjectId::FromPacked(p.second)});
            }
        }
        for (const StepEvent& e : PhysicsSystem::Instance().stepEvents()) {
            if (e.kind != StepEvent::Kind::CollisionEnter) ours.push_back(e);
        }
        if (ours != expected) {
            state.SkipWithError("the physics step and the brute-force pairing disagree");
            break;
        }
        before = std::move(after);
        ++steps;
    }
    state.counters["steps_checked"] = static_cast<double>(steps);
}
// goal: finds exactly the events BM_TriggerVolumes delivers; its cost (quadratic) is the baseline
BENCHMARK(BM_TriggerVolumesBruteForce)
    ->Apply(Doublings)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
