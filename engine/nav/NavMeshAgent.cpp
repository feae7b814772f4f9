/*
 * Keeps an agent on the navigation mesh and walks it along planned corners. SetDestination only
 * records a target and sets pending_; a later Step plans the path, advances meshPosition_, writes
 * the transform and turns the object. meshPosition_ and poly_ belong together and are valid only
 * for the generation in placedGeneration_, so after a rebake the agent is placed again before it
 * walks. written_ holds the transform position as last left here, which is how Step notices moves
 * made elsewhere.
 */
#include "engine/nav/NavMeshAgent.h"
#include "engine/math/IsFinite.h"

#include <cmath>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Transform.h"

namespace {
// How far from the mesh an agent may stand and still be put onto it.
const Vector3 kPlaceExtents{2.f, 4.f, 2.f};
// How far from the mesh a destination may lie and still be walked to (its nearest point).
const Vector3 kDestinationExtents{4.f, 8.f, 4.f};
// Path length below which the agent counts as being at the end.
constexpr float kArrived = 1e-3f;
// Slack for rounding, so tiny differences in the transform are not taken for a move.
constexpr float kMovedOutside = 1e-4f;

}  // namespace

// A refused call leaves the earlier destination in place. An accepted one also leaves the old
// corners until Step replaces them.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("NavMeshAgent '{}': SetDestination needs an active, enabled agent",
                          name());
        return false;
    }
    if (!NavMesh::HasMesh()) {
        NavSystem::Instance().WarnNoMesh("NavMeshAgent.SetDestination");
        return false;
    }
    if (!IsFinite(target)) {
        Debug::LogWarning("NavMeshAgent '{}': destination is not a finite position", name());
        return false;
    }
    // The offset is removed before the search: a transform at height 1.5 with baseOffset 0.5 looks
    // for the mesh at 1.0.
    if (!isOnNavMesh() && !Place(transform()->position() - Vector3(0.f, baseOffset, 0.f))) {
        return false;
    }
    destination_ = target;
    pending_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (pending_) return std::numeric_limits<float>::infinity();
    if (!hasPath_) return 0.f;
    return DistanceLeft(meshPosition_);
}

// Straight to the next corner, then corner to corner: from the origin with (3, 0, 0) and (3, 0, 4)
// ahead it gives 3 + 4 = 7.
float NavMeshAgent::DistanceLeft(const Vector3& from) const {
    if (nextCorner_ >= corners_.size()) return 0.f;
    float d = Vector3::Distance(from, corners_[nextCorner_]);
    for (size_t i = nextCorner_ + 1; i < corners_.size(); ++i) {
        d += Vector3::Distance(corners_[i - 1], corners_[i]);
    }
    return d;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!hasPath_) return p;
    p.status = status_;
    p.corners.push_back(meshPosition_);
    for (size_t i = nextCorner_; i < corners_.size(); ++i)
        p.corners.push_back(corners_[i]);
    return p;
}

// Forgets the walk but not the placement, so the agent still stands on the mesh and can take a new
// destination.
void NavMeshAgent::ResetPath() {
    pending_ = false;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    corners_.clear();
    nextCorner_ = 0;
    velocity_ = Vector3::zero();
    currentSpeed_ = 0.f;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!NavMesh::HasMesh()) {
        NavSystem::Instance().WarnNoMesh("NavMeshAgent.Warp");
        return false;
    }
    if (!IsFinite(position) || !Place(position)) return false;
    // Dropped only after the placement has succeeded, so a refused warp does not cancel the walk.
    ResetPath();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    return NavMesh::HasMesh() && placedGeneration_ == NavSystem::Instance().generation();
}

// Snaps to the nearest mesh point and records polygon and generation with it. On failure the
// generation becomes -1, which makes isOnNavMesh false and lets Step try again.
bool NavMeshAgent::Place(const Vector3& near) {
    const NavMeshData* mesh = NavSystem::Instance().mesh();
    Vector3 point;
    NavMeshData::PolyRef poly = 0;
    if (!mesh || !IsFinite(near) || !mesh->FindNearest(near, kPlaceExtents, point, poly)) {
        placedGeneration_ = -1;
        if (mesh && !warnedOffMesh_) {
            warnedOffMesh_ = true;
            Debug::LogWarning("NavMeshAgent '{}' is not close enough to the navigation mesh",
                              name());
        }
        return false;
    }
    // Success rearms the warning, so an agent that cannot be placed logs once per spell off the
    // mesh and not each frame.
    warnedOffMesh_ = false;
    meshPosition_ = point;
    poly_ = poly;
    placedGeneration_ = NavSystem::Instance().generation();
    WriteTransform();
    return true;
}

void NavMeshAgent::WriteTransform() {
    if (updatePosition) transform()->SetPosition(meshPosition_ + Vector3(0.f, baseOffset, 0.f));
    // Read back and not assumed: with updatePosition off the transform was not set, and otherwise
    // it may differ slightly from what was asked.
    written_ = transform()->position();
}

// Clears the old path before it searches, so both failure returns leave the agent without one. A
// partial path is accepted and walked as far as it goes.
void NavMeshAgent::PlanPath() {
    pending_ = false;
    const NavMeshData* mesh = NavSystem::Instance().mesh();
    Vector3 end;
    NavMeshData::PolyRef endPoly = 0;
    hasPath_ = false;
    corners_.clear();
    nextCorner_ = 0;
    status_ = NavMeshPathStatus::PathInvalid;
    if (!mesh || !mesh->FindNearest(destination_, kDestinationExtents, end, endPoly)) return;
    destination_ = end;
    status_ = mesh->FindPath(meshPosition_, poly_, end, endPoly, corners_);
    if (status_ == NavMeshPathStatus::PathInvalid) return;
    hasPath_ = true;
    nextCorner_ = 1;  // the first corner is where the agent stands
}

void NavMeshAgent::Step(float dt) {
    const NavMeshData* mesh = NavSystem::Instance().mesh();
    if (!mesh) {
        if (hasPath_ || pending_) ResetPath();
        placedGeneration_ = -1;
        return;
    }
    // Someone else moved the transform (a script, a warp-like teleport): walk on from there.
    const bool movedOutside =
        isOnNavMesh() && Vector3::Distance(transform()->position(), written_) > kMovedOutside;
    if (!isOnNavMesh() || movedOutside) {
        // The old corners start from the old spot, so a walk in progress must be planned again
        // from the new one.
        const bool replan = hasPath_;
        if (!Place(transform()->position() - Vector3(0.f, baseOffset, 0.f))) {
            // pending_ is left alone, so a waiting request is tried again on a later step.
            velocity_ = Vector3::zero();
            return;
        }
        if (replan) pending_ = true;
    }
    if (pending_) PlanPath();

    // Cleared up front so that the early returns below report an agent standing still.
    velocity_ = Vector3::zero();
    if (!hasPath_ || isStopped || dt <= 0.f) {
        // A stopped agent keeps its corners but accelerates from rest when released.
        if (isStopped) currentSpeed_ = 0.f;
        return;
    }
    const float remaining = DistanceLeft(meshPosition_);
    const float stop = std::fmax(stoppingDistance, 0.f);
    if (remaining <= kArrived) {
        ResetPath();
        return;
    }
    // Within stoppingDistance the agent stands but keeps its path, unlike a real arrival above,
    // which resets it.
    if (remaining <= stop) {
        currentSpeed_ = 0.f;
        return;
    }

    const float topSpeed = std::fmax(speed, 0.f);
    float wanted = topSpeed;
    if (autoBraking && acceleration > 0.f) {
        // The highest speed from which the agent can still stop in the distance left, v = sqrt(2 *
        // a * s). With acceleration 8 and 1 metre to go it is 4; at speed 3.5 braking starts about
        // 0.77 metres before the stop.
        wanted = std::fmin(wanted, std::sqrt(2.f * acceleration * (remaining - stop)));
    }
    // Only speeding up is gradual: acceleration 8 over 0.1 seconds adds at most 0.8. Slowing takes
    // the wanted speed at once, as the braking formula already shapes it.
    if (acceleration > 0.f && wanted > currentSpeed_) {
        currentSpeed_ = std::fmin(wanted, currentSpeed_ + acceleration * dt);
    } else {
        currentSpeed_ = wanted;
    }
    // Capped so that one long frame cannot carry the agent past its stopping point.
    float left = std::fmin(currentSpeed_ * dt, remaining - stop);

    Vector3 target = meshPosition_;
    // Spends the step across corners: with 1.0 to go and a corner 0.4 ahead, 0.6 is left for the
    // next leg. A corner at distance 0 takes the first branch, so left / d never divides by zero.
    while (left > 0.f && nextCorner_ < corners_.size()) {
        const Vector3& corner = corners_[nextCorner_];
        const float d = Vector3::Distance(target, corner);
        if (d <= left) {
            target = corner;
            left -= d;
            ++nextCorner_;
        } else {
            target = target + (corner - target) * (left / d);
            left = 0.f;
        }
    }
    const Vector3 from = meshPosition_;
    // Updates poly_ to the polygon reached, keeping it in step with meshPosition_.
    meshPosition_ = mesh->MoveAlongSurface(from, poly_, target);
    // Taken from the distance really covered, so an agent held back by the mesh edge reports less
    // than its speed. dt is above 0 here because of the early return.
    velocity_ = (meshPosition_ - from) / dt;
    WriteTransform();

    // Height is dropped so that the object stays upright on slopes. The limit is on a squared
    // length, so below 1e-4 metres per second the facing is left alone.
    Vector3 flat(velocity_.x, 0.f, velocity_.z);
    if (updateRotation && flat.sqrMagnitude() > 1e-8f) {
        const Quaternion facing = Quaternion::LookRotation(flat.normalized());
        transform()->SetRotation(
            Quaternion::RotateTowards(transform()->rotation(), facing, angularSpeed * dt));
    }
    if (DistanceLeft(meshPosition_) <= kArrived) {
        hasPath_ = false;  // arrived: the walk is over, the last step's velocity stays readable
        corners_.clear();
        nextCorner_ = 0;
        currentSpeed_ = 0.f;
    }
}

void NavMeshAgent::OnEnable() {
    NavSystem::Instance().AddAgent(*this);
}

// Leaves NavSystem's list and drops the walk, so an agent enabled again waits for a new
// destination.
void NavMeshAgent::OnDisable() {
    NavSystem::Instance().RemoveAgent(*this);
    ResetPath();
}

// Exposes the settings and ResetPath by name; the walk's own state, such as corners_ and pending_,
// is left out.
void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
    t.Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Method("ResetPath", &NavMeshAgent::ResetPath);
}
