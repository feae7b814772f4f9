/*
 * Runs physics scenes without any scene file: SetUp brings up the engine and then adds the physics
 * system, the builders create objects with colliders and bodies, and Steps advances the
 * simulation. Builders return raw pointers to components that live on their objects, so a test can
 * go on editing them before it steps. A log attached to an object records what the steps deliver
 * there.
 */
#pragma once
// Fixture for physics tests: a fresh engine with the physics system, helpers that build small
// scenes in code, and a component that writes down every contact callback it receives.

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/EngineTest.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

// "enter Other", "exit Other", "collide Other" in the order received.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    std::function<void(Collider&)> onEnter;  // runs after the line is written

    void OnTriggerEnter(Collider& other) override {
        lines.push_back("enter " + other.name());
        // An empty std::function throws when called, hence the check. The line is already stored,
        // so a callback that destroys the other object does not lose the entry.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { lines.push_back("exit " + other.name()); }
    void OnCollisionEnter(Collision& c) override {
        lines.push_back("collide " + c.collider->name());
        collisions.push_back(c);
    }
    // Counts whole-line matches: "enter Ball" does not count "enter Ball 2".
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines)
            n += l == line;
        return n;
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Must follow the base SetUp, which prepares the engine the system is added to.
        Engine::Get().AddSystem(&PhysicsSystem::Instance());
    }

    // One fixed step per call.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Tick(Time::fixedDeltaTime);
    }

    static GameObject* Make(const std::string& name, const Vector3& position,
                            Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name);
        // The parent is set before the position, so the position given is where the object ends up
        // in the world, whatever the parent's own place.
        if (parent) go->transform()->SetParent(parent, false);
        go->transform()->SetPosition(position);
        return go;
    }
    static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size,
                            bool trigger = false, Transform* parent = nullptr) {
        auto* c = Make(name, position, parent)->AddComponent<BoxCollider>();
        // Size and trigger flag are set after the component is added but before any step, so the
        // first step already sees the final shape.
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    static SphereCollider* Ball(const std::string& name, const Vector3& position, float radius,
                                bool trigger = false, Transform* parent = nullptr) {
        auto* c = Make(name, position, parent)->AddComponent<SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    // Accepts any component, a Transform included, and puts the body on that component's object;
    // this is how a parent without a collider gets one.
    static Rigidbody* Kinematic(Component* c) {
        auto* rb = c->gameObject()->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        return rb;
    }
    static ContactLog* Log(Component* c) { return c->gameObject()->AddComponent<ContactLog>(); }
};
