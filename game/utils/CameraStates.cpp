// The three camera state kinds.

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/utils/FollowAxis.h"
#include "game/utils/LookAtCamera.h"
#include "game/utils/SimpleFollow.h"

namespace ZareVizEvado::CameraController {

namespace {
// The interpolation does not limit k, so callers pass it already clamped to 0..1. A missing pivot
// is skipped.
void CameraStatesMovePivot(Transform* pivot, const Vector3& offset, float k) {
    if (pivot) pivot->SetLocalPosition(Vector3::LerpUnclamped(pivot->localPosition(), offset, k));
}

void CameraStatesTurn(Transform* camera, const Quaternion& goal, float t) {
    camera->SetRotation(Quaternion::Slerp(camera->rotation(), goal, t));
}
}  // namespace

// The goal starts as the camera's own position and takes over only the masked axes. With axis 5 (X
// and Z), a camera at (0, 1, 0) and a target at (3, 7, 2), the goal is (3, 1, 2). Without a target
// the goal is the present position, so the camera stays put while the pivot and the turn carry on.
void FollowAxis::UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                              float deltaTime) {
    if (!camera) return;
    const Vector3 at = camera->position();
    Vector3 goal = at;
    if (target) {
        const Vector3 to = target->position();
        if (axis & AxisMask::X) goal.x = to.x;
        if (axis & AxisMask::Y) goal.y = to.y;
        if (axis & AxisMask::Z) goal.z = to.z;
    }
    // The share of the remaining distance covered in this step. A speed of 5 with a step of 0.02
    // gives 0.1; a long step of 0.25 would give 1.25, and the clamp to 1 makes the camera land on
    // the goal instead of passing it.
    const float k = Mathf::Clamp01(followSpeed * deltaTime);
    CameraStatesMovePivot(pivot, posOffset, k);
    camera->SetPosition(Vector3::LerpUnclamped(at, goal, k));
    CameraStatesTurn(camera, Quaternion::Euler(lookOffset), lookSpeed * deltaTime);
}

// Eases the camera to a point one unit short of the target, on the line between them, and turns it
// to the target's rotation with lookOffset applied in the target's own frame.
void SimpleFollow::UpdateCamera(Transform* camera, Transform* pivot, Transform* target,
                                float deltaTime) {
    if (!camera) return;
    const float k = Mathf::Clamp01(followSpeed * deltaTime);
    CameraStatesMovePivot(pivot, posOffset, k);
    // Checked only after the pivot has moved: without a target the pivot still eases to its
    // offset, but the camera neither moves nor turns.
    if (!target) return;
    const Vector3 at = camera->position();
    const Vector3 to = target->position();
    const Vector3 d = to - at;
    // A camera practically on top of the target has no usable direction, so dir becomes zero and
    // the goal is the target itself.
    dir = d.magnitude() <= 1e-5f ? Vector3::zero() : d.normalized();
    // With the camera at x 0, the target at x 10 and k 0.1, dir is 1 along x, the goal is 9 and
    // the camera moves to 0.9.
    camera->SetPosition(Vector3::LerpUnclamped(at, to - dir, k));
    // The frame time even on physics steps, as the rig has always turned.
    CameraStatesTurn(camera, target->rotation() * Quaternion::Euler(lookOffset),
                     Time::deltaTime * lookSpeed);
}

// Leaves the camera's position and the pivot alone and only turns toward the fixed angles in
// lookOffset; the target plays no part.
void LookAtCamera::UpdateCamera(Transform* camera, Transform*, Transform*, float deltaTime) {
    if (!camera) return;
    CameraStatesTurn(camera, Quaternion::Euler(lookOffset), lookSpeed * deltaTime);
}

void FollowAxis::Describe(TypeBuilder<FollowAxis>& t) {
    t.Base<CameraState>()
        .Field("posOffset", &FollowAxis::posOffset)
        .Field("lookOffset", &FollowAxis::lookOffset)
        .Field("followSpeed", &FollowAxis::followSpeed)
        .Field("lookSpeed", &FollowAxis::lookSpeed)
        .Field("axis", &FollowAxis::axis);
}

// dir is not registered as a field: UpdateCamera works it out anew before each use.
void SimpleFollow::Describe(TypeBuilder<SimpleFollow>& t) {
    t.Base<CameraState>()
        .Field("posOffset", &SimpleFollow::posOffset)
        .Field("lookOffset", &SimpleFollow::lookOffset)
        .Field("followSpeed", &SimpleFollow::followSpeed)
        .Field("lookSpeed", &SimpleFollow::lookSpeed);
}

void LookAtCamera::Describe(TypeBuilder<LookAtCamera>& t) {
    t.Base<CameraState>()
        .Field("lookOffset", &LookAtCamera::lookOffset)
        .Field("lookSpeed", &LookAtCamera::lookSpeed);
}

}  // namespace ZareVizEvado::CameraController
