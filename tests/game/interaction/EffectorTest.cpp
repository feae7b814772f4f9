#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/interaction/ActionEffect.h"
#include "game/interaction/CollideEffector.h"
#include "game/interaction/EffectContainer.h"
#include "game/interaction/TriggerEffector.h"

namespace {
using namespace InteractSyetem;

// Stands in for the player's controller: a component that forwards to an EffectContainer.
class Player : public Component, public IEffectContainer {
public:
    EffectContainer effects;
    // Filled before the call is forwarded, so it shows that an id was asked for even when no
    // effect is registered under it.
    std::vector<std::string> emitted;
    void AddEffect(const std::string& id, std::shared_ptr<IEffect> e) override {
        effects.AddEffect(id, std::move(e));
    }
    void EmitEffect(const IEffector& e) override {
        emitted.push_back(e.Id());
        effects.EmitEffect(e);
    }
    void EmitEffect(const std::string& id) override { effects.EmitEffect(id); }
};

// Fires once, like the hurdles.
class OnceEffector : public TriggerEffector {
public:
    int reactions = 0;

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override {
        // Setting the latch inside the reaction makes later entries be ignored. A collider without
        // a container never gets this far and so cannot use the effector up.
        triggered = true;
        TriggerEffector::OnEffect(other, container);
        ++reactions;
    }
};

// Sets no latch, so its count shows how often the collision itself is reported.
class Bump : public CollideEffector {
public:
    int reactions = 0;

protected:
    void OnEffect(Collider& other, IEffectContainer& container) override {
        CollideEffector::OnEffect(other, container);
        ++reactions;
    }
};

struct EffectorTest : EngineTest {
    void SetUp() override {
        EngineTest::SetUp();
        player = GameObject::Create("Player")->AddComponent<Player>();
        GameObject* body = GameObject::Create("Segment");
        // The collider sits on a child and the container on its parent, so finding it needs a walk
        // up the hierarchy. The position below is the effect point the tests expect.
        body->transform()->SetParent(player->transform(), false);
        body->transform()->SetPosition({1.f, 0.f, 4.f});
        segment = body->AddComponent<SphereCollider>();
        stranger = GameObject::Create("Enemy")->AddComponent<SphereCollider>();
        stranger->transform()->SetPosition({-3.f, 0.f, 0.f});
        hurdle = GameObject::Create("Hurdle")->AddComponent<OnceEffector>();
        hurdle->id = "hurt";
    }
    Player* player = nullptr;
    SphereCollider* segment = nullptr;
    SphereCollider* stranger = nullptr;
    OnceEffector* hurdle = nullptr;
};

TEST_F(EffectorTest, ContainerIsFoundOnAnAncestorAndAskedForTheEffectorsId) {
    int played = 0;
    player->AddEffect("hurt", std::make_shared<ActionEffect>([&] { ++played; }));
    hurdle->OnTriggerEnter(*segment);
    EXPECT_EQ(hurdle->reactions, 1);
    EXPECT_EQ(player->emitted, (std::vector<std::string>{"hurt"}));
    EXPECT_EQ(played, 1);
    EXPECT_EQ(hurdle->effectPoint(), Vector3(1.f, 0.f, 4.f));
    EXPECT_EQ(EffectorBase::FindContainer(*segment), player);
}

TEST_F(EffectorTest, LatchBlocksTheSecondEntryAndKeepsTheEffectPoint) {
    hurdle->OnTriggerEnter(*segment);
    // Moved between the two entries, so an effect point overwritten by the blocked one would read
    // 9, 9, 9.
    segment->transform()->SetPosition({9.f, 9.f, 9.f});
    hurdle->OnTriggerEnter(*segment);
    EXPECT_EQ(hurdle->reactions, 1);
    EXPECT_EQ(hurdle->effectPoint(), Vector3(1.f, 0.f, 4.f));
    EXPECT_EQ(player->emitted.size(), 1u);
}

TEST_F(EffectorTest, ColliderWithoutAContainerIsIgnoredBeforeAnyReaction) {
    hurdle->OnTriggerEnter(*stranger);
    EXPECT_EQ(hurdle->reactions, 0);
    EXPECT_FALSE(hurdle->triggered);
    // Still at its initial value: the container is looked up before the point is recorded or the
    // latch set.
    EXPECT_EQ(hurdle->effectPoint(), Vector3(0.f, 0.f, 0.f));
    EXPECT_EQ(EffectorBase::FindContainer(*stranger), nullptr);
}

TEST_F(EffectorTest, PhysicsContactsReachTriggerAndCollisionEffectors) {
    // Added only here, since the other tests need no simulation. Zone and wall lie at z = 10 and z
    // = -10, and the segment starts at z = 4, so it touches neither until it is moved.
    Engine::Get().AddSystem(&PhysicsSystem::Instance());
    auto* zone = hurdle->gameObject()->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.f, 2.f, 2.f};
    hurdle->transform()->SetPosition({0.f, 0.f, 10.f});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition({0.f, 0.f, -10.f});
    wall->AddComponent<BoxCollider>()->size = {4.f, 4.f, 1.f};
    auto* bump = wall->AddComponent<Bump>();

    auto* rb = player->gameObject()->AddComponent<Rigidbody>();
    rb->useGravity = false;  // dynamic, so it also touches the static wall
    stranger->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    // The enemy walks through the zone first; then the player's segment does.
    stranger->transform()->SetPosition({0.f, 0.f, 10.f});
    for (int i = 0; i < 3; ++i)
        Engine::Get().Tick(Time::fixedDeltaTime);
    EXPECT_EQ(hurdle->reactions, 0);
    // The Rigidbody is on the player while the collider is on its child, so this also checks that
    // contacts of a child collider reach the effector. The enemy is still in the zone and adds
    // nothing to the count.
    segment->transform()->SetPosition({0.f, 0.f, 10.f});
    for (int i = 0; i < 3; ++i)
        Engine::Get().Tick(Time::fixedDeltaTime);
    EXPECT_EQ(hurdle->reactions, 1);
    segment->transform()->SetPosition({0.f, 0.f, -10.f});
    for (int i = 0; i < 3; ++i)
        Engine::Get().Tick(Time::fixedDeltaTime);
    // Three steps at the wall but one reaction: entering the contact counts, staying in it does
    // not.
    EXPECT_EQ(bump->reactions, 1);
}

TEST(EffectContainerTest, UnknownIdsDoNothingAndDuplicatesAreRefused) {
    EffectContainer c;
    int played = 0;
    c.AddEffect("eat", std::make_shared<ActionEffect>([&] { ++played; }));
    // A null effect and an action without a task may both be registered; emitting them simply does
    // nothing.
    c.AddEffect("empty", nullptr);
    c.AddEffect("no task", std::make_shared<ActionEffect>(nullptr));
    // The refused action does not touch played, so the final count of 1 shows that the first "eat"
    // effect stayed in place.
    EXPECT_THROW(c.AddEffect("eat", std::make_shared<ActionEffect>([] {})), std::invalid_argument);
    c.EmitEffect("eat");
    c.EmitEffect("unknown");
    c.EmitEffect("empty");
    c.EmitEffect("no task");
    EXPECT_EQ(played, 1);
}
}  // namespace
