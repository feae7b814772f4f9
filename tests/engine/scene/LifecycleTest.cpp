#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Objects.h"
#include "engine/time/Time.h"

namespace {
std::vector<std::string> calls;

class Probe : public Component {
public:
    std::string label = "p";
    void Awake() override { calls.push_back(label + ".Awake"); }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    void SetUp() override {
        Engine::Reset();
        calls.clear();
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(LifecycleTest, AddComponentRunsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    Engine::Get().Tick(1.f / 60);
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadEmpty) {
    GameObject* go = GameObject::Create("a");
    Ref<Probe> ref = go->AddComponent<Probe>();
    Ref<GameObject> goRef = go;
    Destroy(go);
    EXPECT_TRUE(ref);
    Engine::Get().Tick(1.f / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(calls.back(), "p.OnDestroy");
    // Slot reuse must not revive the old handle.
    GameObject::Create("b")->AddComponent<Probe>();
    EXPECT_FALSE(ref);
}
}  // namespace
