/*
 * Collects scene requests during a frame and carries them out in ProcessFrameEnd: first the whole
 * immediate queue, then one step of the oldest background load. Unloads share the immediate queue
 * with plain loads, so the two keep the order they were asked in. Both kinds of load end in
 * LoadSceneNow, which swaps scenes inside a callback given to the content loader and raises the
 * events afterwards.
 */
#include "engine/scene/SceneManager.h"

#include <deque>

#include "engine/core/Debug.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Engine.h"

namespace {
// Background loading is simulated over a few frames so callers see progress move.
constexpr float kProgressPerFrame = 0.3f;
// Progress goes 0.3, 0.6, 0.9 over three frame ends, and the scene is loaded at the fourth at the
// earliest.
constexpr float kHeldProgress = 0.9f;

// One queued load or unload; mode means nothing when unload is set.
struct Request {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool unload = false;
    std::shared_ptr<AsyncOperation> op;  // null for a plain LoadScene
};

struct SceneManagerState {
    std::deque<Request> immediate;
    std::deque<Request> background;
};
SceneManagerState& SceneManagerSlot() {
    static SceneManagerState s;
    return s;
}

// An empty result means there is no such index. The error is already logged, so callers only have
// to skip the request.
std::string NameFor(int buildIndex) {
    const std::string* n = BuildList::NameAt(buildIndex);
    if (!n) {
        Debug::LogError("no scene at build index {} ({} in the build list)", buildIndex,
                        BuildList::Scenes().size());
        return {};
    }
    return *n;
}

// The fields are set before the event, so handlers see a finished operation.
void Complete(AsyncOperation& op) {
    op.progress = 1.f;
    op.isDone = true;
    op.completed.Invoke(op);
}

void Unload(const std::string& name) {
    Engine& e = Engine::Get();
    Scene* s = SceneManager::GetSceneByName(name);
    if (!s) {
        Debug::LogWarning("UnloadSceneAsync: scene '{}' is not loaded", name);
        return;
    }
    e.UnloadSceneObjects(*s);
    SceneManager::sceneUnloaded.Invoke(*s);
    // Replaced after the event, by the first other loaded scene in the engine's list. The
    // kept-alive scene is never chosen.
    if (e.activeScene() == s) {
        for (const auto& other : e.scenes()) {
            if (other->isLoaded && other.get() != &e.dontDestroyScene()) {
                e.SetActiveScene(other.get());
                break;
            }
        }
    }
}
}  // namespace

bool SceneManager::LoadSceneNow(std::string_view nameView, LoadSceneMode mode,
                                std::vector<std::string>* errorsOut) {
    std::string name(nameView);
    Engine& e = Engine::Get();
    Scene* scene = e.CreateScene(name, BuildList::IndexOf(name));
    std::vector<std::string> errors;
    std::vector<Scene*> unloaded;
    // The callback does the swap. Single mode unloads every other loaded scene except the
    // kept-alive one and makes the new scene active; Additive leaves the active scene alone. The
    // unloaded scenes are noted so their events can wait.
    bool ok = ContentLoader::LoadScene(name, *scene, errors, [&] {
        if (mode == LoadSceneMode::Single) {
            for (const auto& s : e.scenes()) {
                if (s->isLoaded && s.get() != &e.dontDestroyScene() && s.get() != scene) {
                    e.UnloadSceneObjects(*s);
                    unloaded.push_back(s.get());
                }
            }
            e.SetActiveScene(scene);
        }
        scene->isLoaded = true;
    });
    if (!ok) {
        Debug::LogError("scene '{}' not loaded:", name);
        for (const auto& err : errors)
            Debug::LogError("  {}", err);
        if (errorsOut) *errorsOut = errors;
        return false;
    }
    // Raised only after a successful load, so sceneUnloaded handlers already find the new scene in
    // place. The pointers are still good because scene records outlive their objects.
    for (Scene* s : unloaded)
        sceneUnloaded.Invoke(*s);
    e.NotifySceneLoaded(*scene);
    sceneLoaded.Invoke(*scene, mode);
    return true;
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameFor(buildIndex);
    if (!name.empty()) SceneManagerSlot().immediate.push_back({name, mode, false, nullptr});
}

// The name is not checked here; a wrong one shows up as a logged error at the frame's end.
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    SceneManagerSlot().immediate.push_back({std::string(name), mode, false, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameFor(buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    if (name.empty()) {
        // Nobody can have subscribed to completed yet, so the caller has to look at isDone.
        Complete(*op);  // nothing to wait for; never leave a caller waiting forever
        return op;
    }
    SceneManagerSlot().background.push_back({name, mode, false, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    SceneManagerSlot().background.push_back({std::string(name), mode, false, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // The mode is only a filler for an unload.
    SceneManagerSlot().immediate.push_back({std::string(name), LoadSceneMode::Single, true, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    std::string name = NameFor(buildIndex);
    if (name.empty()) {
        auto op = std::make_shared<AsyncOperation>();
        Complete(*op);
        return op;
    }
    return UnloadSceneAsync(name);
}

// Needs an active scene, as the pointer is not checked.
Scene& SceneManager::GetActiveScene() {
    return *Engine::Get().activeScene();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLoaded || scene == &Engine::Get().dontDestroyScene()) return false;
    Engine::Get().SetActiveScene(scene);
    return true;
}

// When several loaded scenes share a name, the first in the engine's list is returned.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    Engine& e = Engine::Get();
    for (const auto& s : e.scenes()) {
        if (s->isLoaded && s->name == name && s.get() != &e.dontDestroyScene()) return s.get();
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    Engine& e = Engine::Get();
    int n = 0;
    for (const auto& s : e.scenes()) {
        if (s->isLoaded && s.get() != &e.dontDestroyScene()) ++n;
    }
    return n;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList::Scenes().size());
}

void SceneManager::ProcessFrameEnd() {
    auto& s = SceneManagerSlot();
    // Only what was asked before this frame end: a scene whose Awake asks for a load gets it at
    // the next one, so a scene that reloads itself cannot hang the frame.
    // Most frames ask for nothing, and a deque allocates even when made empty.
    if (!s.immediate.empty()) {
        // Moved out first because loading runs content that may queue more requests, which would
        // upset a loop over the live queue. The clear is needed as a moved-from deque has no
        // promised contents.
        std::deque<Request> batch = std::move(s.immediate);
        s.immediate.clear();
        for (Request& r : batch) {
            if (r.unload) {
                Unload(r.name);
            } else {
                LoadSceneNow(r.name, r.mode);
            }
            // Done means dealt with, not succeeded: the operation also completes when the scene
            // was not loaded in the first place.
            if (r.op) Complete(*r.op);
        }
    }
    // One background load at a time, in the order asked.
    if (s.background.empty()) return;
    Request& head = s.background.front();
    AsyncOperation& op = *head.op;
    if (op.progress < kHeldProgress) {
        op.progress = std::min(kHeldProgress, op.progress + kProgressPerFrame);
        return;
    }
    // A held load also keeps those behind it waiting.
    if (!op.allowSceneActivation) return;
    // Taken off the queue before loading, so requests made by the new scene's content cannot
    // disturb it. The head reference is dead after the pop; r keeps the operation alive.
    Request r = std::move(head);
    s.background.pop_front();
    LoadSceneNow(r.name, r.mode);
    Complete(*r.op);
}

// Waiting operations are dropped without completing, and event subscribers have to subscribe
// again.
void SceneManager::ResetState() {
    auto& s = SceneManagerSlot();
    s.immediate.clear();
    s.background.clear();
    sceneLoaded.Clear();
    sceneUnloaded.Clear();
}
