// Costs of the engine core's hot paths: the per-frame Update walk (against a hand-written loop
// over the same objects doing the same work, so the difference is the engine's own), resuming
// routines, and building a large scene from its file.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {
constexpr int kComponents = 10000;
constexpr int kRoutines = 10000;
constexpr int kSceneObjects = 2000;

class Spin : public Component {
public:
    float angle = 0.f;
    void Update() override { angle += 1.f; }
};

class BenchMover : public Component {
public:
    float speed = 1.f;
    Vector3 offset;
    Ref<GameObject> target;
    static void Describe(TypeBuilder<BenchMover>& t) {
        t.Field("speed", &BenchMover::speed)
            .Field("offset", &BenchMover::offset)
            .Field("target", &BenchMover::target);
    }
};

class RoutineHost : public Component {
public:
    Routine EveryFrame() {
        for (;;)
            co_await NextFrame{};
    }
};

std::vector<Component*> MakeSpinners() {
    std::vector<Component*> out;
    out.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i) {
        out.push_back(GameObject::Create("spin")->AddComponent<Spin>());
    }
    Engine::Get().Tick(1.f / 60.f);  // Start runs once, outside the timing
    return out;
}

void PerComponent(benchmark::State& state, int n) {
    state.counters["per_item"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_UpdateDispatch(benchmark::State& state) {
    Engine::Reset();
    MakeSpinners();
    // Nothing else is in the engine, so a Tick is the Update walk plus a fixed cost that is
    // noise against ten thousand calls.
    for (auto _ : state)
        Engine::Get().Tick(1.f / 60.f);
    PerComponent(state, kComponents);
    Engine::Reset();
}
// goal: ≤ 5 ns per component
BENCHMARK(BM_UpdateDispatch)->MinTime(0.3)->Unit(benchmark::kMicrosecond);

void BM_UpdateHandLoop(benchmark::State& state) {
    Engine::Reset();
    std::vector<Component*> spinners = MakeSpinners();
    for (auto _ : state) {
        for (Component* c : spinners)
            c->Update();
        benchmark::ClobberMemory();
    }
    PerComponent(state, kComponents);
    Engine::Reset();
}
// goal: BM_UpdateDispatch ≤ 3× this
BENCHMARK(BM_UpdateHandLoop)->MinTime(0.3)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
    Engine::Reset();
    auto* host = GameObject::Create("host")->AddComponent<RoutineHost>();
    for (int i = 0; i < kRoutines; ++i)
        host->StartCoroutine(host->EveryFrame());
    Engine::Get().Tick(1.f / 60.f);
    for (auto _ : state)
        Engine::Get().Tick(1.f / 60.f);
    PerComponent(state, kRoutines);
    Engine::Reset();
}
// goal: ≤ 10 ns per resume
BENCHMARK(BM_RoutineResume)->MinTime(0.3)->Unit(benchmark::kMicrosecond);

// A scene of 2,000 objects: 40 roots of 49 children each, every object with a transform and a
// component with a number, a vector and a reference to its root.
std::string BigScene() {
    std::string s = "{\"objects\": [\n";
    const int roots = 40, perRoot = kSceneObjects / roots - 1;
    for (int r = 0; r < roots; ++r) {
        std::string root = "Root" + std::to_string(r);
        s += r ? ",\n" : "";
        s += "{\"name\": \"" + root + "\", \"position\": [" + std::to_string(r) +
             ", 0, 0], \"children\": [";
        for (int c = 0; c < perRoot; ++c) {
            s += c ? ", " : "";
            s += "{\"name\": \"Item" + std::to_string(c) + "\", \"position\": [0, " +
                 std::to_string(c) + ", 1], \"rotation\": [0, 90, 0], \"components\": [" +
                 "{\"type\": \"BenchMover\", \"speed\": 2.5, \"offset\": [1, 2, 3], " +
                 "\"target\": \"/" + root + "\"}]}";
        }
        s += "]}";
    }
    return s + "\n]}\n";
}

// Each load also destroys the previous copy, as a real scene switch does. A first load parses
// the file; a reload of the unchanged file (a level restart) reuses the parse.
void LoadScene2000(benchmark::State& state, bool reload) {
    Registry::Get().Add<BenchMover>("BenchMover");
    std::string pattern = (std::filesystem::temp_directory_path() / "chitin-scene-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("could not make a temporary content folder");
        return;
    }
    std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << "{\"scenes\": [\"Big\"]}";
    std::ofstream(root / "scenes" / "Big.json") << BigScene();
    const std::filesystem::path previous = Resources::ContentRoot();
    Resources::SetContentRoot(root);
    BuildList::Reload();
    Engine::Reset();
    if (reload) SceneManager::LoadSceneNow("Big");

    for (auto _ : state) {
        if (!reload) {
            state.PauseTiming();
            Resources::ClearCache();
            state.ResumeTiming();
        }
        if (!SceneManager::LoadSceneNow("Big")) {
            state.SkipWithError("the generated scene did not load");
            break;
        }
    }
    state.counters["objects"] = static_cast<double>(Engine::Get().objectCount());

    Engine::Reset();
    Resources::SetContentRoot(previous);
    BuildList::Reload();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

void BM_LoadScene2000(benchmark::State& state) {
    LoadScene2000(state, false);
}
// goal: ≤ 16 ms per load
BENCHMARK(BM_LoadScene2000)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LoadScene2000Reload(benchmark::State& state) {
    LoadScene2000(state, true);
}
// goal: well under BM_LoadScene2000 (no parse)
BENCHMARK(BM_LoadScene2000Reload)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace
