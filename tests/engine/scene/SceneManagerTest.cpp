/*
 * Loads, adds and unloads scenes from the fixture content and checks which scene is active, which
 * objects survive and which events are raised. LoadScene and UnloadSceneAsync only file a request
 * that is carried out at the end of a frame, so the tests run Frames before looking at the result,
 * while LoadSceneNow has switched by the time it returns. The content holds Start at build index
 * 0, with an object Menu, and Level at index 1, with an object Ground; finding one of these shows
 * whose objects are present. The fixture notes each sceneLoaded event in its loaded list.
 */
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ContentRootScope.h"
#include "EngineTest.h"
#include "engine/scene/Objects.h"

namespace {
// Probe that shows from outside whether its object is still being updated and how often it was
// destroyed.
class Counter : public Component {
public:
    int updates = 0;
    // Optional and not owned. When set, the int must outlive the component, because OnDestroy adds
    // to it; when null, the destruction is not counted.
    int* destroyed = nullptr;
    void Update() override { ++updates; }
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

struct SceneManagerTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        content = std::make_unique<ContentRootScope>(ContentRootScope::Fixture());
        SceneManager::sceneLoaded += [this](Scene& s, LoadSceneMode m) {
            loaded.push_back(s.name + (m == LoadSceneMode::Single ? " single" : " additive"));
        };
    }
    // The engine is shut down while the content root is still in place, and only then is the root
    // released.
    void TearDown() override {
        EngineTest::TearDown();
        content.reset();
    }
    std::unique_ptr<ContentRootScope> content;
    std::vector<std::string> loaded;
};

TEST_F(SceneManagerTest, LoadSceneSwitchesAtTheFrameEndAndDestroysThePreviousScene) {
    struct Case {
        const char* what;
        std::function<void()> request;
        const char* name;
        int buildIndex;
    };
    const std::vector<Case> cases = {
        {"by index", [] { SceneManager::LoadScene(1); }, "Level", 1},
        {"by name", [] { SceneManager::LoadScene("Start"); }, "Start", 0},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        loaded.clear();
        // The reset dropped the handler added in SetUp, so each row adds one that notes the name
        // alone. If the old handler were still there, loaded would hold a second entry such as
        // "Level single".
        SceneManager::sceneLoaded += [this](Scene& s, LoadSceneMode) { loaded.push_back(s.name); };
        int destroyed = 0;
        Counter* old = GameObject::Create("old")->AddComponent<Counter>();
        old->destroyed = &destroyed;
        // After the load the raw pointer is dead, and only the Ref may still be asked whether the
        // component exists.
        Ref<Counter> oldRef = old;
        c.request();
        // The request alone changes nothing: the engine is still in the scene it has after a
        // reset.
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled") << c.what;
        Frames(1);
        EXPECT_FALSE(oldRef) << c.what;
        EXPECT_EQ(destroyed, 1) << c.what;
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.name) << c.what;
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, c.buildIndex) << c.what;
        EXPECT_EQ(loaded, std::vector<std::string>{c.name}) << c.what;
        EXPECT_EQ(SceneManager::sceneCount(), 1) << c.what;
    }
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsAnObjectAndItsChildrenAcrossLoads) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* child = GameObject::Create("KeeperChild");
    child->transform()->SetParent(keeper->transform());
    Counter* counter = keeper->AddComponent<Counter>();
    // Moves the whole hierarchy, so the child is kept through its parent although the call on the
    // child itself is refused.
    DontDestroyOnLoad(keeper);
    DontDestroyOnLoad(child);  // not a root: refused with a warning
    EXPECT_TRUE(Logged("root"));
    Ref<GameObject> keeperRef = keeper, childRef = child;

    SceneManager::LoadScene("Level");
    // The switch comes at the end of the first frame and the second frame runs in Level. Exactly 2
    // updates show that the kept component neither missed a frame nor ran twice in one.
    Frames(2);
    ASSERT_TRUE(keeperRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(child->transform()->parent(), keeper->transform());
    EXPECT_EQ(keeper->scene(), &Engine::Get().dontDestroyScene());
    EXPECT_EQ(child->scene(), &Engine::Get().dontDestroyScene());
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(GameObject::Find("Menu"), nullptr);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    EXPECT_EQ(GameObject::Find("Ground")->layer, 6);  // named in build.json
    EXPECT_EQ(SceneManager::sceneCount(), 1);         // the kept-alive scene is not counted
}

// A kept object moved back into a scene lives and dies with it; children and unloaded scenes
// are refused.
TEST_F(SceneManagerTest, AnObjectMovedIntoTheActiveSceneGoesWithItsNextLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    Engine& engine = Engine::Get();
    GameObject* kept = GameObject::Create("Kept");
    GameObject* child = GameObject::Create("KeptChild");
    child->transform()->SetParent(kept->transform());
    DontDestroyOnLoad(kept);
    Scene* start = engine.activeScene();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    EXPECT_FALSE(engine.MoveToScene(*child, *engine.activeScene()));
    EXPECT_FALSE(engine.MoveToScene(*kept, *start));  // unloaded by now
    EXPECT_EQ(kept->scene(), &engine.dontDestroyScene());

    ASSERT_TRUE(engine.MoveToScene(*kept, *engine.activeScene()));
    EXPECT_EQ(kept->scene(), engine.activeScene());
    EXPECT_EQ(child->scene(), engine.activeScene());
    // Taken before the load, since the raw pointers cannot be used once the objects are destroyed.
    Ref<GameObject> keptRef = kept, childRef = child;
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    EXPECT_FALSE(keptRef);
    EXPECT_FALSE(childRef);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    // Drops the "Start single" entry, so an empty list later means that Level has not been
    // activated.
    loaded.clear();
    auto op = SceneManager::LoadSceneAsync("Level");
    int completed = 0;
    op->completed += [&](AsyncOperation&) { ++completed; };
    // Cleared before any frame runs, so the load has no chance to activate first.
    op->allowSceneActivation = false;
    // Lies below any real progress, so the first comparison passes. From then on last holds the
    // previous value, which progress may not fall below.
    float last = -1.f;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(op->progress, last);
        EXPECT_LE(op->progress, 0.9f);
        EXPECT_FALSE(op->isDone);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_TRUE(loaded.empty());

    op->allowSceneActivation = true;
    // One frame is enough once activation is allowed, because the load was already waiting at 0.9.
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(loaded, std::vector<std::string>{"Level single"});

    // An unknown build index never leaves the caller waiting.
    auto none = SceneManager::LoadSceneAsync(99);
    // Done as soon as the call returns, with no frame run in between.
    EXPECT_TRUE(none->isDone);
    EXPECT_TRUE(Logged("no scene at build index 99"));
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnload) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level", LoadSceneMode::Additive));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");  // additive keeps the active one
    EXPECT_EQ(loaded, (std::vector<std::string>{"Start single", "Level additive"}));
    ASSERT_NE(SceneManager::GetSceneByName("Level"), nullptr);

    // Like a load, the unload waits for the end of the frame, so Ground can still be found until
    // then.
    auto op = SceneManager::UnloadSceneAsync("Level");
    EXPECT_FALSE(op->isDone);
    EXPECT_NE(GameObject::Find("Ground"), nullptr);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(GameObject::Find("Ground"), nullptr);
    EXPECT_NE(GameObject::Find("Menu"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);

    // Asking again for a scene that is gone still yields an operation that completes, so a caller
    // waiting on it is not stuck; the problem shows only in the log.
    auto again = SceneManager::UnloadSceneAsync("Level");
    Frames(1);
    EXPECT_TRUE(again->isDone);
    EXPECT_TRUE(Logged("not loaded"));
}

TEST_F(SceneManagerTest, ALoadAskedForWhileLoadingWaitsForTheNextFrameEnd) {
    // A scene that asks for itself again as it loads must not hang the frame.
    int loads = 0;
    SceneManager::sceneLoaded += [&](Scene&, LoadSceneMode) {
        ++loads;
        // Asked from inside the load itself. Each request is served one frame later, so three
        // frames give three loads; served at once, it would start the next load without end.
        SceneManager::LoadScene("Start");
    };
    SceneManager::LoadScene("Start");
    Frames(3);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
}

TEST_F(SceneManagerTest, AFailedLoadLeavesTheCurrentSceneRunning) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    Counter* counter = GameObject::Create("runner")->AddComponent<Counter>();
    // Counted after the probe is created. The same number afterwards shows that the failed loads
    // neither removed objects nor left any behind.
    const size_t objects = Engine::Get().objectCount();
    loaded.clear();
    SceneManager::LoadScene("NoSuchScene");
    // The second request comes in the same frame as the first, and both are expected to be
    // reported in the log.
    SceneManager::LoadScene(42);
    Frames(2);
    EXPECT_TRUE(Logged("NoSuchScene"));
    EXPECT_TRUE(Logged("no scene at build index 42"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_EQ(Engine::Get().objectCount(), objects);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_TRUE(loaded.empty());
}
}  // namespace
