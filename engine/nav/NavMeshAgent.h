#pragma once
// Walks its object over the current navigation mesh towards a destination. The path is planned
// by NavSystem after the frame's routines, so right after SetDestination pathPending() is true
// and remainingDistance() is unknown (infinity) until then. The agent accelerates up to speed,
// brakes to stop within stoppingDistance, keeps to the mesh and turns to face where it goes.

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;            // metres per second at full pace
    float angularSpeed = 120.f;    // degrees per second of turning towards the motion
    float acceleration = 8.f;      // metres per second²; 0 means full speed at once
    float stoppingDistance = 0.f;  // stop this far (along the path) before the destination
    bool autoBraking = true;       // slow down so as not to overshoot the stop
    float radius = 0.5f;
    float height = 2.f;
    float baseOffset = 0.f;  // the transform sits this far above the mesh
    bool updatePosition = true;
    bool updateRotation = true;
    bool isStopped = false;  // holds still but keeps the path

    // Asks for a path to target; false when there is no mesh, the agent is disabled or it is
    // not standing near the mesh.
    bool SetDestination(const Vector3& target);
    // The target as requested, snapped onto the mesh once the path is planned.
    Vector3 destination() const { return destination_; }
    bool pathPending() const { return pending_; }
    // Along the path from where the agent stands; infinity while pending, 0 without a path.
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    NavMeshPathStatus pathStatus() const { return status_; }
    // What is left of the walk: the agent's position then the corners still ahead.
    NavMeshPath path() const;
    void ResetPath();
    Vector3 velocity() const { return velocity_; }
    // Moves onto the mesh point nearest to position, dropping the path.
    bool Warp(const Vector3& position);
    bool isOnNavMesh() const;

    // One frame of walking; called by NavSystem.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<NavMeshAgent>& t);

private:
    bool Place(const Vector3& near);
    void PlanPath();
    void WriteTransform();
    float DistanceLeft(const Vector3& from) const;

    Vector3 destination_{0.f, 0.f, 0.f};
    bool pending_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<Vector3> corners_;
    size_t nextCorner_ = 0;
    Vector3 velocity_{0.f, 0.f, 0.f};
    float currentSpeed_ = 0.f;
    Vector3 meshPosition_{0.f, 0.f, 0.f};
    uint32_t poly_ = 0;
    int placedGeneration_ = -1;  // the mesh generation meshPosition_ belongs to
    Vector3 written_{0.f, 0.f, 0.f};
    bool warnedOffMesh_ = false;
};
