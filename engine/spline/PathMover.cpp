/*
 * Each fixed step adds speed times time to a running distance and poses the object from that raw
 * sum, leaving the end rule to the path's own queries. A subscription to the bound path's change
 * event replaces the sum when the shape is edited. The bound path is remembered apart from the
 * public field, so a directly assigned path is picked up at the next step.
 */
#include "engine/spline/PathMover.h"

#include <cmath>

#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void PathMover::Describe(TypeBuilder<PathMover>& t) {
    t.Field("path", &PathMover::path)
        .Field("endOfPathInstruction", &PathMover::endOfPathInstruction)
        .Field("currentSpeed", &PathMover::currentSpeed)
        .Field("laneOffset", &PathMover::laneOffset)
        .Field("distanceTravelled", &PathMover::distanceTravelled);
}

void PathMover::Start() {
    Bind(path.get());
}

void PathMover::FixedUpdate() {
    SplinePath* p = path.get();
    if (!p) return;
    if (p != bound_.get()) Bind(p);  // the path was swapped after start
    // A NaN or infinite speed adds nothing, since once in the sum it would stay there.
    if (std::isfinite(currentSpeed)) distanceTravelled += currentSpeed * Time::deltaTime;
    ApplyPose(*p);
}

void PathMover::OnDestroy() {
    Bind(nullptr);
}

float PathMover::percent() const {
    SplinePath* p = path.get();
    float len = p ? p->length() : 0.f;
    return len > 0.f ? p->MapDistance(distanceTravelled, endOfPathInstruction) / len : 0.f;
}

void PathMover::Bind(SplinePath* p) {
    if (bound_.get() == p && (pathToken_ != 0 || !p)) return;
    // The token belongs to the old path, so it is used up before either is overwritten.
    if (SplinePath* old = bound_.get()) old->OnPathChanged -= pathToken_;
    pathToken_ = 0;
    bound_ = p;
    if (p) pathToken_ = p->OnPathChanged.AddBound(this, [this] { OnPathEdited(); });
}

void PathMover::OnPathEdited() {
    if (SplinePath* p = bound_.get()) {
        distanceTravelled = p->GetClosestDistanceAlongPath(transform()->position());
    }
}

void PathMover::ApplyPose(SplinePath& p) {
    const Quaternion rot = p.GetRotationAtDistance(distanceTravelled, endOfPathInstruction);
    const Vector3 pos = p.GetPointAtDistance(distanceTravelled, endOfPathInstruction) +
                        rot * Vector3(laneOffset, 0.f, 0.f);
    transform()->SetPositionAndRotation(pos, rot);
}
