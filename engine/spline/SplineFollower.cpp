/*
 * Moves a distance along a path once per frame, applies the end rule to it, and derives the
 * object's pose from the result. The field path is the one asked for and bound_ the one subscribed
 * to; SyncPath compares them before each move, so a direct assignment is handled like a call to
 * SetPath. Direction is a sign kept apart from the speed, which lets a Reverse run turn round
 * without touching followSpeed. The end event is raised after distance and pose have been updated,
 * so its handlers see the new place.
 */
#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void SplineFollower::Describe(TypeBuilder<SplineFollower>& t) {
    t.Field("path", &SplineFollower::path)
        .Field("followSpeed", &SplineFollower::followSpeed)
        .Field("startDistance", &SplineFollower::startDistance)
        .Field("autoStart", &SplineFollower::autoStart)
        .Field("endOfPathInstruction", &SplineFollower::endOfPathInstruction)
        .Field("offset", &SplineFollower::offset)
        .Field("applyRotation", &SplineFollower::applyRotation)
        .Method("StartFollowing", &SplineFollower::StartFollowing)
        .Method("Stop", &SplineFollower::Stop)
        .Method("Restart", &SplineFollower::Restart)
        .Method("Pause", static_cast<void (SplineFollower::*)()>(&SplineFollower::Pause))
        .Method("Resume", &SplineFollower::Resume);
}

// ---- lifecycle ----------------------------------------------------------------------------

void SplineFollower::Start() {
    SplinePath* p = path.get();
    if (p && !bound_) {
        // First sight of a path from content: begin at startDistance, or where SetDistance
        // already put the follower.
        Bind(p);
        // Under Reverse on a path of length 10, a start distance of 13 maps to 7 with back set, so
        // the follower begins on its return leg with direction_ -1.
        bool back = false;
        distance_ =
            p->MapDistance(placed_ ? distance_ : startDistance, endOfPathInstruction, &back);
        direction_ = back ? -1 : 1;
        placed_ = true;
        ApplyPose();
    } else {
        SyncPath();  // SetPath ran already; a later direct write still keeps the place
    }
    if (autoStart) StartFollowing();
}

void SplineFollower::Update() {
    // Comes before the running check, so a swapped path is taken up, and the object moved onto it,
    // even while stopped or paused.
    SyncPath();
    if (!following_ || paused_ || !path) return;
    float dt = Time::deltaTime;
    bool pauseAfter = false;
    // With 0.005 s left and a frame of 0.02 s, the follower moves for 0.005 s and then holds; with
    // 0.05 s left it moves the full frame and keeps 0.03 s. The countdown stands still while the
    // follower is stopped, paused or without a path, because of the return above.
    if (pauseIn_ >= 0.f) {
        if (pauseIn_ <= dt) {
            dt = pauseIn_;  // run exactly up to the moment the pause was asked for
            pauseIn_ = -1.f;
            pauseAfter = true;
        } else {
            pauseIn_ -= dt;
        }
    }
    Advance(followSpeed * dt);
    if (pauseAfter) paused_ = true;
}

void SplineFollower::OnDestroy() {
    // The subscribed lambda holds a bare this, so it is removed before the component goes away.
    if (SplinePath* p = bound_.get()) p->OnPathChanged -= pathToken_;
    bound_.Reset();
    pathToken_ = 0;
}

// ---- path ---------------------------------------------------------------------------------

void SplineFollower::SetPath(SplinePath* newPath, bool resetDistance) {
    // Both references are set together, so the next SyncPath finds them equal and does not project
    // the follower a second time.
    path = newPath;
    Bind(newPath);
    if (!newPath) return;
    if (resetDistance) {
        bool back = false;
        distance_ = newPath->MapDistance(startDistance, endOfPathInstruction, &back);
        direction_ = back ? -1 : 1;
        travelled_ = 0.f;
    } else {
        // travelled_ and direction_ are left alone, so a swap in mid-run carries on the same way
        // with its covered distance intact.
        distance_ = newPath->GetClosestDistanceAlongPath(transform()->position());
    }
    placed_ = true;
    ApplyPose();
}

void SplineFollower::SyncPath() {
    if (path.id() == bound_.id()) return;
    if (path) {
        SetPath(path.get(), false);
    } else {
        Bind(nullptr);
    }
}

void SplineFollower::Bind(SplinePath* p) {
    // Binding the same path again would drop and re-add a working subscription. A matching path
    // with no token still goes on to subscribe.
    if (bound_.get() == p && (pathToken_ != 0 || !p)) return;
    if (SplinePath* old = bound_.get()) old->OnPathChanged -= pathToken_;
    pathToken_ = 0;
    bound_ = p;
    if (p) pathToken_ = p->OnPathChanged.AddBound(this, [this] { OnPathEdited(); });
}

void SplineFollower::OnPathEdited() {
    SplinePath* p = path.get();
    // If path was reassigned but not yet synced, an edit to the old path is ignored; SyncPath will
    // place the follower on the new one.
    if (!p || p != bound_.get()) return;
    // Keep the object where it stands on the reshaped path rather than at a stale distance.
    distance_ = p->GetClosestDistanceAlongPath(transform()->position());
    ApplyPose();
}

// ---- running ------------------------------------------------------------------------------

void SplineFollower::StartFollowing() {
    following_ = true;
    paused_ = false;
    pauseIn_ = -1.f;
}

void SplineFollower::Stop() {
    following_ = false;
    paused_ = false;
    pauseIn_ = -1.f;
}

void SplineFollower::Restart() {
    // Reset here because SetDistance leaves travelled_ alone and sets direction_ only when there
    // is a path to map onto.
    travelled_ = 0.f;
    direction_ = 1;
    SetDistance(startDistance);
    StartFollowing();
}

void SplineFollower::Pause() {
    paused_ = true;
    pauseIn_ = -1.f;
}

void SplineFollower::Pause(float delay) {
    // Written as a negated comparison so that NaN also pauses at once.
    if (!(delay > 0.f)) {
        Pause();
    } else {
        pauseIn_ = delay;
    }
}

void SplineFollower::Resume() {
    paused_ = false;
    pauseIn_ = -1.f;
}

// ---- speed and place ----------------------------------------------------------------------

void SplineFollower::SetSpeed(float unitsPerSecond) {
    if (!std::isfinite(unitsPerSecond)) {
        Debug::LogWarning("SplineFollower '{}': speed must be a finite number; kept {}", name(),
                          followSpeed);
        return;
    }
    followSpeed = unitsPerSecond;
}

void SplineFollower::SetDistance(float d) {
    if (!std::isfinite(d)) {
        Debug::LogWarning("SplineFollower '{}': distance must be a finite number; kept {}", name(),
                          distance_);
        return;
    }
    placed_ = true;
    SplinePath* p = path.get();
    if (!p) {
        // With no path to fold against, the raw value is kept; placed_ makes Start map it instead
        // of startDistance if a path is there by then.
        distance_ = d;
        return;
    }
    bool back = false;
    distance_ = p->MapDistance(d, endOfPathInstruction, &back);
    direction_ = back ? -1 : 1;
    ApplyPose();
}

void SplineFollower::SetPercent(float pct) {
    SplinePath* p = path.get();
    if (!p || !std::isfinite(pct)) return;
    // Under Loop, a share of 1 gives the whole length, which MapDistance folds to 0.
    SetDistance(Mathf::Clamp01(pct) * p->length());
}

float SplineFollower::percent() const {
    SplinePath* p = path.get();
    float len = p ? p->length() : 0.f;
    return len > 0.f ? distance_ / len : 0.f;
}

void SplineFollower::Advance(float delta) {
    // The caller guarantees a path: Update returns early without one.
    SplinePath* p = path.get();
    const float len = p->length();
    if (!(len > 0.f)) {
        ApplyPose();  // a point or an empty path: nowhere to go, but stand on it
        return;
    }
    // Speed and direction multiply, so a speed of -5 with direction_ -1 moves towards the far end.
    const float step = delta * static_cast<float>(direction_);
    float d = distance_ + step;
    bool reached = false;
    switch (endOfPathInstruction) {
        case EndOfPathInstruction::Stop:
            // Arrival needs motion towards that end: a follower standing at the far end can run
            // backwards without raising the event, while one started forwards there arrives again
            // on its next step.
            if (step > 0.f && d >= len) {
                d = len;
                reached = true;
            } else if (step < 0.f && d <= 0.f) {
                d = 0.f;
                reached = true;
            }
            d = std::clamp(d, 0.f, len);
            // Measured after the clamp: from 9.8 on a path of length 10, a step of 0.5 counts as
            // 0.2.
            travelled_ += std::fabs(d - distance_);
            break;
        case EndOfPathInstruction::Loop:
            travelled_ += std::fabs(step);
            // On a length of 10, 9.5 plus 1 wraps to 0.5, and 0.5 minus 1 wraps to 9.5. Landing
            // exactly on the length counts as a lap and gives 0. A step spanning several laps
            // still raises one event.
            if (d >= len || d < 0.f) {
                reached = true;
                d = std::fmod(d, len);
                if (d < 0.f) d += len;
            }
            break;
        case EndOfPathInstruction::Reverse:
            travelled_ += std::fabs(step);
            if (d > len || d < 0.f) {
                reached = true;
                // Out and back is one period of twice the length. On a length of 10, 9 plus 3
                // gives 12, which folds to 8 with direction_ -1; later 1 minus 3 gives -2, which
                // becomes 18 and folds to 2 with direction_ back at +1.
                float m = std::fmod(d, 2.f * len);
                if (m < 0.f) m += 2.f * len;
                bool folded = m > len;  // on the mirrored half: moving against step
                d = folded ? 2.f * len - m : m;
                // The sense of motion along the path flips on a mirrored half; direction_ is
                // kept relative to the speed's sign so the next step carries on the same way.
                int motion = (step > 0.f ? 1 : -1) * (folded ? -1 : 1);
                direction_ = delta > 0.f ? motion : -motion;
            }
            break;
    }
    distance_ = std::clamp(d, 0.f, len);
    ApplyPose();
    if (reached) {
        // Cleared before the event, so a handler that calls StartFollowing is not undone here.
        if (endOfPathInstruction == EndOfPathInstruction::Stop) following_ = false;
        OnEndReached.Invoke();
    }
}

void SplineFollower::ApplyPose() {
    SplinePath* p = path.get();
    if (!p) return;
    // distance_ is already folded, so Stop merely clamps it; Loop would send a distance equal to
    // the length back to 0.
    const Quaternion along = p->GetRotationAtDistance(distance_, EndOfPathInstruction::Stop);
    Vector3 pos = p->GetPointAtDistance(distance_, EndOfPathInstruction::Stop) +
                  along * Vector3(offset.x, offset.y, 0.f);
    if (!applyRotation) {
        transform()->SetPosition(pos);
        return;
    }
    // The offset above uses the unturned rotation, so the object stays on the same side of the
    // path when it faces back.
    Quaternion facing =
        direction_ < 0 ? along * Quaternion::AngleAxis(180.f, Vector3::up()) : along;
    transform()->SetPositionAndRotation(pos, facing);
}
