// The step against the plainest possible answer (TriggerReference.h) in busy scenes: moving,
// spinning and pulsing colliders, bodies, layers, and edits between steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "TriggerReference.h"
#include "engine/scene/Objects.h"

namespace {

constexpr float kHalfWorld = 8.f;

// Drifts its object and bounces it off the walls of the test box; may also spin and pulse.
class Drifter : public Component {
public:
    Vector3 velocity{0.f, 0.f, 0.f};
    Vector3 spin{0.f, 0.f, 0.f};  // degrees per step
    float pulse = 0.f;            // scale change per step, reversing at 0.5 and 1.5
    void FixedUpdate() override {
        Transform* t = transform();
        glm::vec3 p = glm::vec3(t->position()) + glm::vec3(velocity) * Time::fixedDeltaTime;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(p[i]) > kHalfWorld) velocity[i] = -velocity[i];
        }
        t->SetPosition(p);
        if (spin != Vector3::zero()) t->Rotate(spin);
        if (pulse != 0.f) {
            float s = t->localScale().x + pulse;
            if (s < 0.5f || s > 1.5f) pulse = -pulse;
            t->SetLocalScale({s, s, s});
        }
    }
};

struct PhysicsTriggerReferenceTest : TriggerReferenceTest {
    std::mt19937 rng;
    float uni(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
};

TEST_F(PhysicsTriggerReferenceTest, SweepMatchesBruteForceEventForEvent) {
    rng.seed(20240611);
    const int layers[] = {0, 8, 9};
    Physics::IgnoreLayerCollision(8, 9);

    auto addShape = [&](GameObject* go, int kind, float size, bool trigger) -> Collider* {
        Collider* c = nullptr;
        if (kind == 0) {
            auto* s = go->AddComponent<SphereCollider>();
            s->radius = size;
            c = s;
        } else if (kind == 1) {
            auto* b = go->AddComponent<BoxCollider>();
            b->size = {size * 2, size, size * 1.5f};
            b->center = {0, size * 0.2f, 0};
            c = b;
        } else {
            auto* k = go->AddComponent<CapsuleCollider>();
            k->radius = size * 0.5f;
            k->height = size * 3;
            k->direction = pick(3);
            c = k;
        }
        c->isTrigger = trigger;
        return c;
    };
    auto drifter = [&](GameObject* go, float speed) {
        auto* d = go->AddComponent<Drifter>();
        d->velocity = {uni(-speed, speed), uni(-speed, speed), uni(-speed, speed)};
        if (pick(3) == 0) d->spin = {uni(-5, 5), uni(-5, 5), uni(-5, 5)};
        if (pick(8) == 0) d->pulse = 0.02f;
        return d;
    };
    auto place = [&](const char* name) {
        GameObject* go = Make(name, {uni(-kHalfWorld, kHalfWorld), uni(-kHalfWorld, kHalfWorld),
                                     uni(-kHalfWorld, kHalfWorld)});
        go->transform()->SetRotation(Quaternion::Euler(uni(0, 360), uni(0, 360), uni(0, 360)));
        go->layer = layers[pick(3)];
        return go;
    };

    // 200 free volumes, most of them triggers.
    for (int i = 0; i < 200; ++i) {
        GameObject* go = place("Volume");
        addShape(go, i % 3, uni(0.3f, 1.2f), pick(5) < 3);
        drifter(go, 2.f);
    }
    // Kinematic movers, some with a child part, and a few dynamic bodies without gravity.
    for (int i = 0; i < 8; ++i) {
        GameObject* go = place("Mover");
        go->AddComponent<Rigidbody>()->isKinematic = true;
        addShape(go, i % 3, uni(0.5f, 1.5f), i % 2 == 0);
        if (i % 3 == 0) {
            GameObject* part =
                Make("Part", glm::vec3(go->transform()->position()) + glm::vec3(1.5f, 0, 0),
                     go->transform());
            addShape(part, 0, 0.6f, true);
        }
        drifter(go, 4.f);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* go = place("Diver");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->SetVelocity({uni(-3, 3), uni(-3, 3), uni(-3, 3)});
        addShape(go, i % 2, 0.7f, false);
    }

    for (int step = 0; step < 100; ++step) {
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(step));
    }
    // The scene must actually exercise the pairing.
    EXPECT_GT(enters, 40);
    EXPECT_GT(exits, 20);
}

// Not one of the shipped shapes by exact type: the step reads its parameters the general way.
class PhysicsTriggerReferenceBall : public SphereCollider {};

// Edits between steps on colliders that also move: the step must notice each one at the next
// step, whichever collider, whatever else changed along with it.
TEST_F(PhysicsTriggerReferenceTest, EditsBetweenStepsTakeEffectAtTheNextStep) {
    rng.seed(7031);
    const int layers[] = {0, 8, 9};
    Physics::IgnoreLayerCollision(8, 9);
    auto place = [&](const char* name) {
        return Make(name, {uni(-kHalfWorld, kHalfWorld), uni(-2, 2), uni(-kHalfWorld, kHalfWorld)});
    };
    auto drift = [&](GameObject* go, float speed) {
        go->AddComponent<Drifter>()->velocity = {uni(-speed, speed), 0, uni(-speed, speed)};
    };

    std::vector<Collider*> volumes;
    for (int i = 0; i < 120; ++i) {
        GameObject* go = place("Volume");
        Collider* c = nullptr;
        switch (i % 4) {
            case 0:
                c = go->AddComponent<SphereCollider>();
                break;
            case 1:
                c = go->AddComponent<BoxCollider>();
                break;
            case 2:
                c = go->AddComponent<CapsuleCollider>();
                break;
            default:
                c = go->AddComponent<PhysicsTriggerReferenceBall>();
                break;
        }
        c->isTrigger = pick(4) != 0;
        drift(go, 2.f);
        volumes.push_back(c);
    }
    std::vector<Transform*> movers;
    for (int i = 0; i < 6; ++i) {
        GameObject* go = place("Mover");
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<SphereCollider>()->radius = 1.5f;
        drift(go, 4.f);
        movers.push_back(go->transform());
    }

    // Each edit one public field or one change of place in the hierarchy.
    auto edit = [&](Collider* c) {
        GameObject* go = c->gameObject();
        switch (pick(7)) {
            case 0:
                c->isTrigger = !c->isTrigger;
                break;
            case 1:
                go->layer = layers[pick(3)];
                break;
            case 2:
                // Disabling ends its pairs at once, outside the step's events.
                if (c->enabled()) {
                    const uint64_t id = c->id().Packed();
                    std::erase_if(before,
                                  [&](const auto& p) { return p.first == id || p.second == id; });
                }
                c->SetEnabled(!c->enabled());
                break;
            case 3:  // onto a mover, whose body it joins, or back to the root
                go->transform()->SetParent(go->transform()->parent() ? nullptr : movers[pick(6)]);
                break;
            case 4:
                go->transform()->SetLocalScale(Vector3(1.f, 1.f, 1.f) * uni(0.5f, 2.f));
                break;
            default:
                if (auto* s = dynamic_cast<SphereCollider*>(c)) {
                    s->radius = uni(0.2f, 1.5f);
                    s->center = {uni(-1, 1), 0, uni(-1, 1)};
                } else if (auto* b = dynamic_cast<BoxCollider*>(c)) {
                    b->size = {uni(0.3f, 3), uni(0.3f, 3), uni(0.3f, 3)};
                    b->center = {uni(-1, 1), 0, uni(-1, 1)};
                } else if (auto* k = dynamic_cast<CapsuleCollider*>(c)) {
                    k->radius = uni(0.2f, 1);
                    k->height = uni(0.5f, 4);
                    k->direction = pick(3);
                    k->center = {uni(-1, 1), 0, uni(-1, 1)};
                }
                break;
        }
    };

    for (int step = 0; step < 150; ++step) {
        for (int e = 0; e < 6; ++e)
            edit(volumes[static_cast<size_t>(pick(static_cast<int>(volumes.size())))]);
        ASSERT_NO_FATAL_FAILURE(StepAndCompare(step));
    }
    EXPECT_GT(enters, 40);
    EXPECT_GT(exits, 20);
}

}  // namespace
