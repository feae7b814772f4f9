/*
 * Spawns copies of one prefab from a pool and checks when a copy is switched off, when it is
 * handed out again and when a new one is made. Each test takes its copies from the shared pool
 * with the Burst prefab loaded in SetUp, then moves time on with Frames, so a lifetime in seconds
 * is compared with a count of frames. The tests tell reuse from creation by comparing pointers and
 * by the pool's copy count.
 */
#include "engine/scene/PrefabPool.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "ContentRootScope.h"
#include "EngineTest.h"
#include "engine/EngineSetup.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace {

struct PrefabPoolTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        RegisterEngineTypes(Registry::Get());
        InstallSystems();
        content = std::make_unique<ContentRootScope>(ContentRootScope::Fixture());
        burst = Resources::Load("Burst");
        ASSERT_TRUE(burst);
    }
    void TearDown() override {
        // The engine goes down first, while the fixture's content root is still in place; the
        // scope is released only after that.
        EngineTest::TearDown();
        content.reset();
    }
    PrefabPool& pool() { return PrefabPool::Instance(); }

    std::unique_ptr<ContentRootScope> content;
    Prefab burst;
};

TEST_F(PrefabPoolTest, ACopyIsSwitchedOffAfterItsLifetimeAndReusedWithItsEffectReplayed) {
    GameObject* first = pool().Spawn(burst, {1, 2, 3}, 0.5f);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(first->GetComponent<ParticleSystem>()->particles().size(), 5u);

    Frames(20);  // a third of a second: still showing, so a second spawn needs a new copy
    GameObject* second = pool().Spawn(burst, {0, 0, 0}, 0.5f);
    EXPECT_NE(second, first);
    EXPECT_EQ(pool().copyCount(burst), 2u);

    // At 1/60 s a frame, first is now 40 frames old, about 0.67 s against its 0.5 s, while second
    // has run only 0.33 s.
    Frames(20);  // past the first's lifetime only
    EXPECT_FALSE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());

    GameObject* again = pool().Spawn(burst, {4, 5, 6}, 0.5f);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));
    EXPECT_EQ(again->GetComponent<ParticleSystem>()->particles().size(), 5u)
        << "a reused burst plays again";
    EXPECT_EQ(pool().copyCount(burst), 2u);
}

TEST_F(PrefabPoolTest, CopiesOutliveASceneLoadSwitchedOffAndServeTheNextScene) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    // A Ref reads as null once its object is destroyed, so it can be checked after the load where
    // a raw pointer could not. The lifetime of 10 s rules out that the copy simply ran out.
    Ref<GameObject> copy(pool().Spawn(burst, {}, 10.f));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    ASSERT_NE(copy.get(), nullptr) << "the load destroyed the pool's copy";
    EXPECT_FALSE(copy->activeSelf()) << "a burst of the last level must not show in the next";
    EXPECT_EQ(pool().Spawn(burst, {}, 1.f), copy.get());
    EXPECT_EQ(pool().copyCount(burst), 1u);
}

TEST_F(PrefabPoolTest, AReusedCopyKeepsItsNewLifetimeNotTheOldOne) {
    GameObject* copy = pool().Spawn(burst, {}, 0.2f);
    copy->SetActive(false);  // switched itself off early: free again
    ASSERT_EQ(pool().Spawn(burst, {}, 1.f), copy);
    // 30 frames are 0.5 s: a timer left over from the first spawn would have fired at 0.2 s. The
    // 40 frames after them bring the total to about 1.17 s, past the second lifetime of 1 s.
    Frames(30);  // past the first lifetime, inside the second
    EXPECT_TRUE(copy->activeSelf());
    Frames(40);
    EXPECT_FALSE(copy->activeSelf());
}

TEST_F(PrefabPoolTest, DestroyedCopiesAreReplacedAndOddLifetimesEndAtTheNextFrame) {
    GameObject* copy = pool().Spawn(burst, {}, 5.f);
    Destroy(copy);
    // Destroy takes effect at the end of a frame, so the copy is gone only after this.
    Frames(1);
    GameObject* fresh = pool().Spawn(burst, {}, std::numeric_limits<float>::quiet_NaN());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool().copyCount(burst), 1u);
    Frames(1);
    // NaN compares false with every number, so a plain test for elapsed time reaching the lifetime
    // would never succeed.
    EXPECT_FALSE(fresh->activeSelf()) << "a NaN lifetime must not keep the copy forever";
    EXPECT_EQ(pool().Spawn(burst, {}, -1.f), fresh);
    Frames(1);
    EXPECT_FALSE(fresh->activeSelf());

    EXPECT_EQ(pool().Spawn(Prefab(), {}, 1.f), nullptr);
}

}  // namespace
