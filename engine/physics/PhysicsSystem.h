#pragma once
// The physics step behind Rigidbody and the colliders.
//
// Bullet moves the rigid bodies and finds the contacts between solid colliders. Triggers and
// queries run on our own pass over every collider's world box (PairSweep): Bullet's broadphase
// pays a tree update for every proxy that moves, which is what thousands of moving trigger
// volumes do.
//
// Every FixedStep (after FixedUpdate):
//   1. read colliders' and bodies' transforms (kinematic bodies and static colliders follow them)
//   2. step Bullet once by Time::fixedDeltaTime, write dynamic bodies back to their transforms
//   3. find trigger overlaps (a pair counts only when at least one side has a Rigidbody in its
//      parent chain and the layers collide) and contacts that began
//   4. deliver OnTriggerExit, OnTriggerEnter, OnCollisionEnter to every component of both
//      colliders' objects and of their bodies' objects
// Everything is collected before the first callback and re-checked just before each one: a
// callback may destroy, disable or move anything. Pairs are kept by object id, never by pointer.
// Disabling a collider, deactivating or destroying its object delivers OnTriggerExit for the
// pairs it was in right away. Exits go to exactly the components that were told of the entry
// and are still active, so every component hears an exit at most once per entry it heard.
//
// Install once: Engine::Get().AddSystem(&PhysicsSystem::Instance()). Engine::Reset clears it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/scene/EngineSystem.h"

class Collider;
class Rigidbody;
struct WorldShape;

class PhysicsSystem final : public EngineSystem {
public:
    // Lives for the whole program, so components destroyed at exit can still sign off.
    static PhysicsSystem& Instance();

    struct StepEvent {
        enum class Kind : uint8_t { TriggerExit, TriggerEnter, CollisionEnter };
        Kind kind = Kind::TriggerEnter;
        ObjectId a, b;  // the two colliders, a's packed id below b's
        bool operator==(const StepEvent&) const = default;
    };
    // What the last FixedStep found, in delivery order: trigger exits, trigger entries, then
    // contact entries, each group ordered by (a, b). Valid until the next step.
    const std::vector<StepEvent>& stepEvents() const;

    size_t colliderCount() const;
    size_t bodyCount() const;
    size_t triggerPairCount() const;

    void FixedStep() override;
    void Reset() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Physics;

    PhysicsSystem();
    ~PhysicsSystem() override;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool deliverExits);
    Rigidbody* AttachedBody(const Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                 QueryTriggerInteraction triggers, RaycastHit* nearest,
                 std::vector<RaycastHit>* all);
    // Fills out (cleared first), nearest first.
    void Overlap(const WorldShape& shape, int mask, QueryTriggerInteraction triggers,
                 std::vector<Collider*>& out);
    void SyncTransforms();
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
