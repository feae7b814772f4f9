#pragma once
// The plainest possible answer to which colliders trigger each other: every pair tested after
// every step, with the pairing rules written out again. Tests step a scene and check that the
// physics step reported exactly the enter and exit events this answer implies, in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "PhysicsTest.h"
#include "engine/scene/Objects.h"

using TriggerReferencePairs = std::set<std::pair<uint64_t, uint64_t>>;

inline Rigidbody* TriggerReferenceBodyOf(const Collider& c) {
    for (GameObject* go = c.gameObject(); go; go = go->parent()) {
        for (Rigidbody* rb : go->GetComponents<Rigidbody>()) {
            if (rb->enabled()) return rb;
        }
    }
    return nullptr;
}

inline TriggerReferencePairs TriggerReferenceBruteForce() {
    std::vector<Collider*> all = FindObjectsOfType<Collider>();
    std::erase_if(all, [](Collider* c) { return !c->enabled(); });
    TriggerReferencePairs pairs;
    for (size_t i = 0; i < all.size(); ++i) {
        for (size_t j = i + 1; j < all.size(); ++j) {
            Collider* a = all[i];
            Collider* b = all[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            Rigidbody* ra = TriggerReferenceBodyOf(*a);
            Rigidbody* rb = TriggerReferenceBodyOf(*b);
            if ((!ra && !rb) || ra == rb) continue;
            if (Physics::GetIgnoreLayerCollision(a->gameObject()->layer, b->gameObject()->layer))
                continue;
            const WorldShape sa = a->worldShape(), sb = b->worldShape();
            if (!sa.Finite() || !sb.Finite() || !WorldShape::Overlap(sa, sb)) continue;
            const uint64_t x = a->id().Packed(), y = b->id().Packed();
            pairs.emplace(std::min(x, y), std::max(x, y));
        }
    }
    return pairs;
}

// Exits, then entries, each in pair order: the order the step delivers them in.
inline std::vector<PhysicsSystem::StepEvent> TriggerReferenceEvents(
    const TriggerReferencePairs& before, const TriggerReferencePairs& after) {
    using E = PhysicsSystem::StepEvent;
    std::vector<E> events;
    for (const auto& p : before) {
        if (!after.contains(p)) {
            events.push_back({E::Kind::TriggerExit, ObjectId::FromPacked(p.first),
                              ObjectId::FromPacked(p.second)});
        }
    }
    for (const auto& p : after) {
        if (!before.contains(p)) {
            events.push_back({E::Kind::TriggerEnter, ObjectId::FromPacked(p.first),
                              ObjectId::FromPacked(p.second)});
        }
    }
    return events;
}

class TriggerReferenceTest : public PhysicsTest {
protected:
    TriggerReferencePairs before;
    int enters = 0, exits = 0;

    // One step, its trigger events checked against a brute-force pairing of the scene.
    void StepAndCompare(int step) {
        Steps(1);
        TriggerReferencePairs after = TriggerReferenceBruteForce();
        std::vector<PhysicsSystem::StepEvent> ours;
        for (const auto& e : PhysicsSystem::Instance().stepEvents()) {
            if (e.kind != PhysicsSystem::StepEvent::Kind::CollisionEnter) ours.push_back(e);
        }
        const std::vector<PhysicsSystem::StepEvent> expected =
            TriggerReferenceEvents(before, after);
        ASSERT_EQ(ours, expected) << "step " << step;
        ASSERT_EQ(PhysicsSystem::Instance().triggerPairCount(), after.size()) << "step " << step;
        for (const auto& e : expected)
            (e.kind == PhysicsSystem::StepEvent::Kind::TriggerEnter ? enters : exits)++;
        before = std::move(after);
    }
};
