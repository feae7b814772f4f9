/*
 * Checks when the engine calls component hooks as objects are created, loaded, switched on and
 * off, updated and destroyed, and what handles and lookups return meanwhile. Probe components
 * append "label.Hook" to the global callsLifecycle; a test typically clears it, acts, runs frames
 * and compares the whole list, so an extra call fails just like a missing or misplaced one.
 * Destroy takes effect during a later frame while DestroyImmediate acts at once, and several tests
 * call the latter from inside a hook. Ref handles are used to ask whether an object still exists,
 * since a raw pointer cannot tell.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ContentRootScope.h"
#include "EngineTest.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

namespace {
std::vector<std::string> callsLifecycle;

// Logs before running a test's action in Awake, Update and OnDestroy, so the call is on record
// even if the action destroys objects. The actions are optional and an empty std::function throws
// when called, hence the checks.
class ProbeLifecycle : public Component {
public:
    // AddComponent on an active object runs Awake and OnEnable before the caller can set a label,
    // so those two entries read "p." for a probe made in code.
    std::string label = "p";
    // Test-specific actions run from inside a hook.
    std::function<void()> onAwake, onUpdate, onDestroy;

    static void Describe(TypeBuilder<ProbeLifecycle>& t) {
        // Makes the label loadable from scene data. It is already in place when Awake runs, which
        // is why loaded probes log "a.Awake" and not "p.Awake".
        t.Field("label", &ProbeLifecycle::label);
    }

    void Awake() override {
        callsLifecycle.push_back(label + ".Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { callsLifecycle.push_back(label + ".OnEnable"); }
    void Start() override { callsLifecycle.push_back(label + ".Start"); }
    void Update() override {
        callsLifecycle.push_back(label + ".Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { callsLifecycle.push_back(label + ".OnDisable"); }
    void OnDestroy() override {
        callsLifecycle.push_back(label + ".OnDestroy");
        if (onDestroy) onDestroy();
    }
};

// Has no hooks; the label just tells a lookup test which of several components was returned.
class TaggedLifecycle : public Component {
public:
    std::string label;
};
// A second type for lookups that should find nothing, or find something only when inactive objects
// are included.
class Other : public Component {};

using Calls = std::vector<std::string>;

struct LifecycleTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        // Scene data refers to component types by registered name, so this has to precede a scene
        // load.
        Registry::Get().Add<ProbeLifecycle>("TestProbe");
        callsLifecycle.clear();
    }
    void TearDown() override { EngineTest::TearDown(); }

    // Clears the whole call list, not just the new probe's entries, so call it before the actions
    // whose calls are to be checked. The returned pointer is owned by the engine and dangles once
    // the object is destroyed.
    static ProbeLifecycle* Make(const std::string& label, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(label);
        // Parenting comes before AddComponent so that under an inactive parent the probe is not
        // woken yet; its Awake then runs when the parent is switched on.
        if (parent) go->transform()->SetParent(parent);
        ProbeLifecycle* p = go->AddComponent<ProbeLifecycle>();
        callsLifecycle.clear();  // the label is set after Awake ran; the test starts from here
        p->label = label;
        return p;
    }
};

TEST_F(LifecycleTest, AddComponentRunsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<ProbeLifecycle>();
    // Both hooks have run inside AddComponent, without a frame; Start waits for the next tick.
    EXPECT_EQ(callsLifecycle, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Engine::Get().Tick(1.f / 60);
    EXPECT_EQ(callsLifecycle,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmpty) {
    GameObject* go = GameObject::Create("a");
    Ref<ProbeLifecycle> ref = go->AddComponent<ProbeLifecycle>();
    Ref<GameObject> goRef = go;
    Destroy(go);
    // Destroy only schedules the removal, so the handle still reads as set until the tick has run.
    EXPECT_TRUE(ref);
    Engine::Get().Tick(1.f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(callsLifecycle.back(), "p.OnDestroy");
    // Slot reuse must not revive the old handle.
    GameObject::Create("b")->AddComponent<ProbeLifecycle>();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, LoadedSceneAwakesEverythingBeforeAnyStartAndSkipsInactiveChild) {
    ContentRootScope content(ContentRootScope::Fixture());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Lifecycle"));
    // Awake and OnEnable come in pairs, object by object, during the load itself. There is no
    // entry for c, whose object is off, and no Start at all before the first frame.
    EXPECT_EQ(callsLifecycle,
              (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "d.Awake", "d.OnEnable"}));
    callsLifecycle.clear();
    Frames(1);
    EXPECT_EQ(callsLifecycle,
              (Calls{"a.Start", "b.Start", "d.Start", "a.Update", "b.Update", "d.Update"}));

    // The child that was off in the file wakes only when switched on, and starts next frame.
    callsLifecycle.clear();
    // C is still inactive, so it is reached through the transform of its active parent.
    GameObject::Find("A")->transform()->Find("C")->gameObject()->SetActive(true);
    EXPECT_EQ(callsLifecycle, (Calls{"c.Awake", "c.OnEnable"}));
    callsLifecycle.clear();
    Frames(1);
    // c starts ahead of all updates of the frame but updates last: it joined after the others, and
    // its place under A does not move it forward.
    EXPECT_EQ(callsLifecycle, (Calls{"c.Start", "a.Update", "b.Update", "d.Update", "c.Update"}));
}

TEST_F(LifecycleTest, ParentActivationDrivesChildrenButKeepsTheirOwnFlag) {
    ProbeLifecycle* parent = Make("parent");
    ProbeLifecycle* child = Make("child", parent->transform());
    // Switched off before its component came, so that one has not woken yet.
    GameObject* offObject = GameObject::Create("off");
    offObject->transform()->SetParent(parent->transform());
    // The object's own flag goes off while its parent is on. Switching the parent later must not
    // override it.
    offObject->SetActive(false);
    ProbeLifecycle* off = offObject->AddComponent<ProbeLifecycle>();
    // Not woken yet, so unlike other probes made in code this one has its label in time for Awake.
    off->label = "off";
    // Gets the Start calls of parent and child out of the way, so that the last comparison shows a
    // Start for off alone.
    Frames(1);

    struct Step {
        const char* what;
        std::function<void()> act;
        Calls expected;
    };
    // The rows run in sequence on the same objects and each builds on the state left by those
    // before it, so they cannot be reordered. For example, "parent on" does not wake off, whose
    // own flag is still down, and the last row has no entry for child because the row before
    // disabled its component.
    const std::vector<Step> steps = {
        {"parent off",
         [&] { parent->gameObject()->SetActive(false); },
         {"parent.OnDisable", "child.OnDisable"}},
        {"parent off again", [&] { parent->gameObject()->SetActive(false); }, {}},
        {"child off under inactive parent", [&] { child->gameObject()->SetActive(false); }, {}},
        {"child on under inactive parent", [&] { child->gameObject()->SetActive(true); }, {}},
        {"parent on",
         [&] { parent->gameObject()->SetActive(true); },
         {"parent.OnEnable", "child.OnEnable"}},
        {"own flag on", [&] { off->gameObject()->SetActive(true); }, {"off.Awake", "off.OnEnable"}},
        {"component off", [&] { child->SetEnabled(false); }, {"child.OnDisable"}},
        {"parent cycled with component off",
         [&] {
             // Both switches happen within one step: the calls are made at once, not gathered
             // until the frame ends.
             parent->gameObject()->SetActive(false);
             parent->gameObject()->SetActive(true);
         },
         {"parent.OnDisable", "off.OnDisable", "parent.OnEnable", "off.OnEnable"}},
    };
    for (const Step& s : steps) {
        callsLifecycle.clear();
        s.act();
        EXPECT_EQ(callsLifecycle, s.expected) << s.what;
    }
    callsLifecycle.clear();
    Frames(1);
    // Parent and child had their Start in the earlier frame and re-enabling does not repeat it.
    // The disabled child gets no Update.
    EXPECT_EQ(callsLifecycle, (Calls{"off.Start", "parent.Update", "off.Update"}));
    EXPECT_FALSE(child->isActiveAndEnabled());
}

// Make has already run Awake and OnEnable, so disabling logs OnDisable even though Start never
// ran. Two frames pass without a Start; enabling calls OnEnable at once, and Start follows in the
// next frame, ahead of Update.
TEST_F(LifecycleTest, DisabledComponentStartsOnlyOnceEnabled) {
    ProbeLifecycle* p = Make("p");
    p->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(callsLifecycle, (Calls{"p.OnDisable"}));
    callsLifecycle.clear();
    p->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(callsLifecycle, (Calls{"p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateWaitsForTheNextFrame) {
    ProbeLifecycle* spawner = Make("spawner");
    spawner->onUpdate = [] {
        // Awake and OnEnable run inside AddComponent, before the assignment, so they appear as
        // "p." while the next frame's calls appear as "late.".
        GameObject::Create("late")->AddComponent<ProbeLifecycle>()->label = "late";
    };
    Frames(1);
    EXPECT_EQ(callsLifecycle, (Calls{"spawner.Start", "spawner.Update", "p.Awake", "p.OnEnable"}));
    callsLifecycle.clear();
    // Without this the second frame would spawn another object and add its calls to the list.
    spawner->onUpdate = nullptr;
    Frames(1);
    EXPECT_EQ(callsLifecycle, (Calls{"late.Start", "spawner.Update", "late.Update"}));
}

// With frames of 0.1 s and a delay of 0.35 s the object outlives three frames (0.3 s) and goes in
// the fourth (0.4 s). A delay of 0 still lasts until the first frame. At time scale 0 the delay
// never runs out, so the object is there after 51 frames.
TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    struct Case {
        float delay;
        float timeScale;
        int framesAlive;  // frames of 0.1 s after which the object still exists
        bool goneAfterOneMore;
    };
    const std::vector<Case> cases = {
        {0.f, 1.f, 0, true},
        {0.35f, 1.f, 3, true},
        {0.35f, 0.f, 50, false},  // game time stands still
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Time::timeScale = c.timeScale;
        GameObject* go = GameObject::Create("doomed");
        // The checks go through the handle because go dangles once the object is removed.
        Ref<GameObject> ref = go;
        Destroy(go, c.delay);
        EXPECT_TRUE(ref) << "delay " << c.delay;  // never at once
        Frames(c.framesAlive, 0.1f);
        EXPECT_TRUE(ref) << "delay " << c.delay << " scale " << c.timeScale;
        Frames(1, 0.1f);
        EXPECT_EQ(static_cast<bool>(ref), !c.goneAfterOneMore)
            << "delay " << c.delay << " scale " << c.timeScale;
    }
}

TEST_F(LifecycleTest, DestroyTakesTheSubtreeAndEveryHandleReadsEmpty) {
    ProbeLifecycle* root = Make("root");
    ProbeLifecycle* child = Make("child", root->transform());
    Ref<GameObject> childObject = child->gameObject();
    Ref<ProbeLifecycle> childRef = child;
    Destroy(root->gameObject());
    Destroy(root->gameObject());  // twice is harmless
    Frames(1);
    // Objects marked for destruction still get a full frame, Start and Update included. Then the
    // whole subtree is disabled before the first OnDestroy, parents ahead of children, and the
    // second Destroy adds no further calls.
    EXPECT_EQ(callsLifecycle,
              (Calls{"root.Start", "child.Start", "root.Update", "child.Update", "root.OnDisable",
                     "child.OnDisable", "root.OnDestroy", "child.OnDestroy"}));
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childRef);
    // Fill the freed slots; the old handles must stay empty.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("filler")->AddComponent<ProbeLifecycle>();
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childRef);
    // The search by name must not turn up the removed child either.
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(LifecycleTest, HooksThatDestroyOtherObjectsAtOnceAreSafe) {
    // DestroyImmediate is for tools, but a hook using it must not leave the engine walking
    // freed objects (the sanitizer build catches that).
    ProbeLifecycle* holder = Make("holder");
    // Off before the children are made, so their Awake is held back until the holder is switched
    // on below.
    holder->gameObject()->SetActive(false);
    ProbeLifecycle* first = Make("first", holder->transform());
    ProbeLifecycle* second = Make("second", holder->transform());
    Ref<GameObject> secondObject = second->gameObject();
    // Runs while the holder's activation is still going through its children, and removes a
    // sibling whose turn has not come.
    first->onAwake = [&] { DestroyImmediate(secondObject.get()); };
    Ref<GameObject> third;
    // Captures third by reference, as it is filled only later. The captured locals must outlive
    // the frame that runs this hook.
    first->onDestroy = [&] { DestroyImmediate(third.get()); };
    holder->gameObject()->SetActive(true);
    EXPECT_FALSE(secondObject);
    // Made after the activation, as a later sibling of first, so that first's OnDestroy removes an
    // object which the same subtree destruction still has ahead of it.
    third = Make("third", holder->transform())->gameObject();
    Destroy(holder->gameObject());
    Frames(1);
    // Nothing may be left behind, neither the objects removed by hooks nor the holder and first.
    EXPECT_EQ(Engine::Get().objectCount(), 0u);
}

TEST_F(LifecycleTest, ComponentLookupsIncludeSelfAndInactiveOnlyOnRequest) {
    // root ─┬─ off (inactive, TaggedLifecycle "off") ── deep (TaggedLifecycle "deep")
    //       └─ on (TaggedLifecycle "on") ── leaf
    GameObject* root = GameObject::Create("root");
    auto add = [](const char* name, Transform* parent, const char* label) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent);
        // A null label means no component at all, which gives the upward search a starting point
        // that has none of its own.
        if (label) go->AddComponent<TaggedLifecycle>()->label = label;
        return go;
    };
    GameObject* off = add("off", root->transform(), "off");
    GameObject* deep = add("deep", off->transform(), "deep");
    GameObject* on = add("on", root->transform(), "on");
    GameObject* leaf = add("leaf", on->transform(), nullptr);
    // Switched off after the tree is built. This makes deep inactive as well, though its own flag
    // stays on.
    off->SetActive(false);

    struct Case {
        const char* what;
        GameObject* from;
        bool inChildren;  // else in parent
        bool includeInactive;
        const char* expected;  // null: none found
    };
    // Searching down from root gives "on" by default, because the earlier branch is off, and "off"
    // once inactive objects count. Searching up from deep by default finds nothing: deep and off
    // are both inactive and root carries no component.
    const std::vector<Case> cases = {
        {"children skip an inactive branch", root, true, false, "on"},
        {"children include it on request", root, true, true, "off"},
        {"children include self", on, true, false, "on"},
        {"inactive self is skipped", off, true, false, nullptr},
        {"inactive self on request", off, true, true, "off"},
        {"parent walks up", leaf, false, false, "on"},
        {"parent includes self", on, false, false, "on"},
        {"inactive chain found on request", deep, false, true, "deep"},
        {"inactive chain skipped", deep, false, false, nullptr},
    };
    for (const Case& c : cases) {
        TaggedLifecycle* t =
            c.inChildren ? c.from->GetComponentInChildren<TaggedLifecycle>(c.includeInactive)
                         : c.from->GetComponentInParent<TaggedLifecycle>(c.includeInactive);
        if (!c.expected) {
            EXPECT_EQ(t, nullptr) << c.what;
        } else {
            // ASSERT ends the test on a null result, so the label below is not read through a null
            // pointer.
            ASSERT_NE(t, nullptr) << c.what;
            EXPECT_EQ(t->label, c.expected) << c.what;
        }
    }
    // Only "on" is active; with inactive objects included, "off" and "deep" join it.
    EXPECT_EQ(root->GetComponentsInChildren<TaggedLifecycle>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<TaggedLifecycle>(true).size(), 3u);
    EXPECT_EQ(root->GetComponentInChildren<Other>(true), nullptr);
}

TEST_F(LifecycleTest, FindersSeeActiveObjectsOfTheLoadedScenes) {
    GameObject* player = GameObject::Create("Player");
    player->tag = "Player";
    player->AddComponent<TaggedLifecycle>()->label = "player";
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->tag = "Finish";
    hidden->AddComponent<Other>();
    // The tag and the component stay on the object, so the misses below are due to its being
    // inactive and nothing else.
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::FindWithTag("Player"), player);
    EXPECT_EQ(GameObject::FindWithTag("Finish"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Nothing"), nullptr);
    EXPECT_EQ(FindObjectOfType<TaggedLifecycle>(), player->GetComponent<TaggedLifecycle>());
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Other>(true), hidden->GetComponent<Other>());

    Destroy(player);
    EXPECT_EQ(GameObject::FindWithTag("Player"), player);  // still here until the frame ends
    Frames(1);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(FindObjectOfType<TaggedLifecycle>(), nullptr);
}
}  // namespace

namespace {
// Destroys its own object from Awake, outright, as tools and some game code do.
class SelfDestructOnAwake : public Component {
public:
    void Awake() override { DestroyImmediate(gameObject()); }
};
// Removes just the component, so its object must outlive the activation.
class RemovesItselfOnAwake : public Component {
public:
    void Awake() override { DestroyImmediate(this); }
};
struct LifecycleSelfDestructTest : public EngineFixture {
    void SetUp() override { EngineFixture::SetUp(); }
    void TearDown() override { EngineFixture::TearDown(); }
};

TEST_F(LifecycleSelfDestructTest, ActivationSurvivesAnAwakeThatDestroysItsObjectOrItself) {
    // Pass 0 destroys the whole object from Awake, pass 1 only the component.
    for (int which = 0; which < 2; ++which) {
        GameObject* parent = GameObject::Create("parent");
        // With the parent off, adding the component does not run Awake. Otherwise child could be
        // gone before the handle to it is taken.
        parent->SetActive(false);
        GameObject* child = GameObject::Create("child");
        child->transform()->SetParent(parent->transform());
        if (which == 0) {
            child->AddComponent<SelfDestructOnAwake>();
        } else {
            child->AddComponent<RemovesItselfOnAwake>();
        }
        Ref<GameObject> childRef = child;
        parent->SetActive(true);  // child's Awake runs inside the activation walk
        // A frame after the activation checks that the engine can go on without the removed
        // component or object.
        Engine::Get().Tick(1.f / 60);
        // The object is gone in pass 0 and still there in pass 1.
        EXPECT_EQ(static_cast<bool>(childRef), which == 1);
    }
}
}  // namespace
