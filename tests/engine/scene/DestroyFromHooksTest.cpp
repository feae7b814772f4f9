/*
 * Destroys objects and components from inside their own callbacks, first in set cases and then at
 * random. In the set cases a probe component writes each hook call to a shared list and then runs
 * an action supplied by the test, so order and number of calls can be checked after the probe is
 * gone. The random part lets callbacks start further operations, which may destroy the very
 * component that is running. Handles, counts of OnDestroy and the number of live objects then show
 * whether anything ran twice or was left behind. Reads of freed memory only show up in a sanitizer
 * build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {
// Kept outside the probes because they are freed before the checks read it. SetUp clears it, and
// the first test also clears it between its cases.
std::vector<std::string> callsDestroyHooks;

// Runs a test-given action from its OnDisable or OnDestroy, and records each call.
class DestroyProbe : public Component {
public:
    std::string label = "p";
    std::function<void()> onDisable, onDestroy;

    // Makes Nothing callable by name, which Invoke("Nothing", ...) needs.
    static void Describe(TypeBuilder<DestroyProbe>& t) {
        t.Method("Nothing", &DestroyProbe::Nothing);
    }
    void Nothing() {}

    void OnDisable() override {
        // Written before the action runs, while label is certain to exist; the action may free
        // this component.
        callsDestroyHooks.push_back(label + ".OnDisable");
        if (auto f = onDisable) f();
    }
    void OnDestroy() override {
        callsDestroyHooks.push_back(label + ".OnDestroy");
        // Copied first: the action may free this component, and the function with it.
        if (auto f = onDestroy) f();
    }
};

struct DestroyFromHooksTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        Registry::Get().Add<DestroyProbe>("DestroyProbe");
        callsDestroyHooks.clear();
    }
    // Parents the object before the probe is added and gives the probe the object's name, so a
    // call reads as "child.OnDestroy".
    static DestroyProbe* Make(const std::string& label, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(label);
        if (parent) go->transform()->SetParent(parent->transform());
        auto* p = go->AddComponent<DestroyProbe>();
        p->label = label;
        return p;
    }
    static int Count(const std::string& call) {
        return static_cast<int>(
            std::count(callsDestroyHooks.begin(), callsDestroyHooks.end(), call));
    }
};

TEST_F(DestroyFromHooksTest, HookThatDestroysItsOwnObjectOrParentAtOnceRunsOnceAndFreesCleanly) {
    // The component is destroyed on its own (Destroy(component)); its hook then takes its
    // object, or the object's parent, outright. The sanitizer build sees any use after free.
    struct Case {
        const char* what;
        bool fromDisable;  // else from OnDestroy
        bool parent;       // else its own object
    };
    const Case cases[] = {
        {"OnDestroy takes its own object", false, false},
        {"OnDestroy takes the parent", false, true},
        {"OnDisable takes its own object", true, false},
        {"OnDisable takes the parent", true, true},
    };
    for (const Case& c : cases) {
        callsDestroyHooks.clear();
        DestroyProbe* parent = Make("parent");
        DestroyProbe* p = Make("child", parent->gameObject());
        // Handles rather than pointers, because either object may be gone when the checks run, and
        // a handle can still be asked.
        Ref<GameObject> parentRef = parent->gameObject();
        Ref<GameObject> childRef = p->gameObject();
        GameObject* victim = c.parent ? parent->gameObject() : p->gameObject();
        auto kill = [victim] { DestroyImmediate(victim); };
        (c.fromDisable ? p->onDisable : p->onDestroy) = kill;
        p->Invoke("Nothing", 5.f);  // an invoke and a routine the engine must drop safely
        // The lambda captures nothing, so the coroutine can go on after the temporary lambda is
        // gone.
        p->StartCoroutine([]() -> Routine {
            for (;;)
                co_await NextFrame{};
        }());
        // This only marks the component; the hooks run during the frames that follow, and the
        // immediate destroy happens inside them.
        Destroy(p);
        Frames(2);
        EXPECT_EQ(Count("child.OnDestroy"), 1) << c.what;
        EXPECT_EQ(Count("child.OnDisable"), 1) << c.what;
        EXPECT_FALSE(childRef) << c.what;
        // The parent should be alive exactly when the child was the victim.
        EXPECT_EQ(static_cast<bool>(parentRef), !c.parent) << c.what;
        if (parentRef) {
            EXPECT_EQ(Count("parent.OnDestroy"), 0) << c.what;
            // Removes the survivor so that the next case starts without it. The calls this logs
            // are cleared at the top of the loop.
            DestroyImmediate(parentRef.get());
        }
    }
}

TEST_F(DestroyFromHooksTest, DeactivationSurvivesAnOnDisableThatDestroysAtOnce) {
    // Switching a parent off runs each child's OnDisable; one takes its own object, another
    // itself, outright, while the walk still holds them.
    DestroyProbe* root = Make("root");
    DestroyProbe* a = Make("a", root->gameObject());
    // A second component on an object that its neighbour destroys. It still has to get both of its
    // hooks, once each.
    a->gameObject()->AddComponent<DestroyProbe>()->label = "a2";
    DestroyProbe* b = Make("b", root->gameObject());
    auto* b2 = b->gameObject()->AddComponent<DestroyProbe>();
    b2->label = "b2";
    Ref<GameObject> aRef = a->gameObject();
    a->onDisable = [go = a->gameObject()] { DestroyImmediate(go); };
    b->onDisable = [b] { DestroyImmediate(b); };
    root->gameObject()->SetActive(false);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(Count("a.OnDestroy"), 1);
    EXPECT_EQ(Count("a2.OnDisable"), 1);
    EXPECT_EQ(Count("a2.OnDestroy"), 1);
    EXPECT_EQ(Count("b.OnDestroy"), 1);
    EXPECT_EQ(Count("b2.OnDisable"), 1);  // the list closed up over b; b2 is not skipped
    // Switching on again walks the children once more, after some objects and components were
    // taken out during the last walk.
    root->gameObject()->SetActive(true);
    Frames(1);
    Destroy(root->gameObject());
    Frames(1);
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
    // Destroying the root must not call b's hook again, as b was already destroyed during
    // deactivation.
    EXPECT_EQ(Count("b.OnDestroy"), 1);
}

TEST_F(DestroyFromHooksTest, ChainOfDeferredDestroysFinishesInTheSameFrame) {
    DestroyProbe* a = Make("A");
    DestroyProbe* b = Make("B");
    DestroyProbe* c = Make("C");
    Ref<GameObject> bRef = b->gameObject(), cRef = c->gameObject();
    // Each hook queues the next destroy while the queue is being worked through, so the engine has
    // to pick up entries added meanwhile for one frame to be enough.
    a->onDestroy = [bRef] { Destroy(bRef.get()); };
    b->onDestroy = [cRef] { Destroy(cRef.get()); };
    Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(callsDestroyHooks,
              (std::vector<std::string>{"A.OnDisable", "A.OnDestroy", "B.OnDisable", "B.OnDestroy",
                                        "C.OnDisable", "C.OnDestroy"}));
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
}

TEST_F(DestroyFromHooksTest, AddComponentWhoseAwakeDestroysItReturnsNull) {
    struct Vanishing : Component {
        void Awake() override { DestroyImmediate(gameObject()); }
    };
    GameObject* go = GameObject::Create("vanishing");
    Ref<GameObject> ref = go;
    // Awake runs inside AddComponent, so the component is already gone when the call returns;
    // handing out its address would give the caller a dangling pointer.
    EXPECT_EQ(go->AddComponent<Vanishing>(), nullptr);
    EXPECT_FALSE(ref);
}

// ---------------------------------------------------------------------------------------------
// Randomized lifetimes: objects, components, routines, invokes, tweens and events created and
// destroyed at random, also from inside every kind of callback. What must hold: nothing is
// touched after it is freed (the sanitizer build runs this), each OnDestroy runs once, and a
// handle to a destroyed object reads empty.

struct ChurnWorld {
    // All random choices draw from this generator, so a failing seed can be run again with the
    // same standard library.
    std::mt19937 rng;
    std::vector<Ref<GameObject>> pool;
    std::vector<Ref<GameObject>> gone;  // destroyed: must stay empty
    std::map<uint64_t, int> destroyed;  // component serial → OnDestroy calls
    Event<int> ping;
    // Starts at 1, so 0 remains the mark of a component whose Awake has not run.
    uint64_t nextSerial = 1;
    // How many Operate calls are nested at the moment. Callbacks stop adding operations at 3,
    // which bounds the recursion.
    int depth = 0;
    long operations = 0;

    // Gives 0 to n - 1, so n must be at least 1. Chance(30) is true for the draws 0 to 29.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(int percent) { return Pick(100) < percent; }
    // Draws a random slot. If its object has died, the handle moves to gone, the last entry fills
    // the slot, and the call returns null, so callers must expect null even with a full pool.
    GameObject* Any() {
        if (pool.empty()) return nullptr;
        size_t i = static_cast<size_t>(Pick(static_cast<int>(pool.size())));
        GameObject* go = pool[i].get();
        if (!go) {
            gone.push_back(pool[i]);
            pool[i] = pool.back();
            pool.pop_back();
        }
        return go;
    }
    void Operate();
};
// The engine creates the components, so they reach the world through this pointer. It must be set
// before the first Awake and stay valid until the engine has been reset.
ChurnWorld* churnWorld = nullptr;

class Churn : public Component {
public:
    uint64_t serial = 0;

    static void Describe(TypeBuilder<Churn>& t) { t.Method("Poke", &Churn::Poke); }
    void Poke() { Act(30); }

    void Awake() override {
        // Taken before Act, which may destroy this component; OnDestroy counts by this number.
        serial = churnWorld->nextSerial++;
        churnWorld->ping.Bind(this, &Churn::OnPing);
        Act(5);
    }
    void OnEnable() override { Act(5); }
    void Update() override { Act(3); }
    void OnDisable() override { Act(10); }
    void OnDestroy() override {
        ++churnWorld->destroyed[serial];
        Act(20);
    }
    void OnPing(int) { Act(10); }

    Routine Wander() {
        for (int i = 0; i < 6; ++i) {
            co_await NextFrame{};
            Act(30);
        }
    }

private:
    // Static on purpose: the operation may free the calling component, and nothing here reads it
    // afterwards.
    static void Act(int percent) {
        ChurnWorld& w = *churnWorld;
        if (w.depth < 3 && w.Chance(percent)) w.Operate();
    }
};

void ChurnWorld::Operate() {
    // Every case leaves by break, never by return, so the matching decrement at the end is always
    // reached.
    ++depth;
    ++operations;
    GameObject* go = Any();
    switch (Pick(13)) {
        case 0:
        case 1: {
            // Limits growth, as creation can otherwise outrun destruction.
            if (pool.size() > 160) break;
            GameObject* made = GameObject::Create("churn");
            if (go && Chance(60)) made->transform()->SetParent(go->transform());
            Ref<GameObject> ref = made;
            // Stored before a component is added, since its Awake may destroy the new object. From
            // there on only the handle is used, and it is tested before the second component goes
            // on.
            pool.push_back(ref);
            made->AddComponent<Churn>();
            if (ref && Chance(40)) ref->AddComponent<Churn>();
            break;
        }
        case 2:
            if (go) Destroy(go, Chance(30) ? 0.05f : 0.f);
            break;
        case 3:
            if (go) DestroyImmediate(go);
            break;
        case 4:
            if (go) {
                if (auto* c = go->GetComponent<Churn>())
                    Chance(50) ? Destroy(c) : DestroyImmediate(c);
            }
            break;
        case 5:
            if (go) go->SetActive(!go->activeSelf());
            break;
        case 6:
            if (go) {
                if (auto* c = go->GetComponent<Churn>()) c->SetEnabled(!c->enabled());
            }
            break;
        case 7:
            if (go) {
                // A routine is started only on an object that is active in the hierarchy.
                if (auto* c = go->GetComponent<Churn>(); c && go->activeInHierarchy())
                    c->StartCoroutine(c->Wander());
            }
            break;
        case 8:
            if (go) {
                if (auto* c = go->GetComponent<Churn>())
                    Chance(50) ? c->Invoke("Poke", 0.02f) : c->InvokeRepeating("Poke", 0.f, 0.03f);
            }
            break;
        case 9:
            if (go) {
                Transform* t = go->transform();
                // The tween lives 0.05 s and may outlast its target, which is what this case is
                // after. An update seldom starts an operation; completion does so each time.
                Tweens::DOScale(t, 2.f, 0.05f)
                    .OnUpdate(t,
                              [] {
                                  if (churnWorld->depth < 3 && churnWorld->Chance(5))
                                      churnWorld->Operate();
                              })
                    .OnComplete(t, [] { churnWorld->Operate(); });
            }
            break;
        case 10:
            if (depth == 1) ping.Invoke(1);  // handlers act in turn; one raise per operation
            break;
        case 11:
            if (go) {
                GameObject* other = Any();
                // If the second draw gives nothing or the same object, go moves to the top level
                // instead of under itself.
                go->transform()->SetParent(other && other != go ? other->transform() : nullptr);
            }
            break;
        case 12:
            if (go) Tweens::Kill(go, Chance(50));
            break;
    }
    --depth;
}

TEST_F(DestroyFromHooksTest, RandomizedLifetimesNeverTouchFreedObjects) {
    Registry::Get().Add<Churn>("Churn");
    for (uint32_t seed : {1u, 2u, 3u, 5u, 8u}) {
        Engine::Reset();
        // The reset gives a new engine, so the tween system has to be added again for each seed.
        Engine::Get().AddSystem(&TweenSystem::Instance());
        ChurnWorld world;
        world.rng.seed(seed);
        churnWorld = &world;
        // Nested operations count too, so a round of 20 calls can add more than 20.
        while (world.operations < 20000) {
            for (int i = 0; i < 20; ++i)
                world.Operate();
            // Lets queued destroys, invokes, routines and tweens run, so their callbacks operate
            // from inside the engine's own loops.
            Frames(1);
            // Old handles are checked again each round: one that was empty must not come to life
            // when later objects are created.
            for (const Ref<GameObject>& r : world.gone)
                ASSERT_FALSE(r) << "seed " << seed;
        }
        // Act needs a depth below 3, so at 99 the hooks run by the reset only add to the counts.
        world.depth = 99;  // the teardown's hooks only count
        Engine::Reset();
        for (const auto& [serial, calls] : world.destroyed)
            ASSERT_EQ(calls, 1) << "seed " << seed << ", component " << serial;
        // Counts what is still allocated after the reset, which would reveal an object that was
        // never freed.
        EXPECT_EQ(Object::LiveCount(), 0u) << "seed " << seed;
        churnWorld = nullptr;
    }
}
}  // namespace
