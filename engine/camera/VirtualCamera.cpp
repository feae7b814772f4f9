/*
 * UpdateState works out the position from the follow target, then the rotation as seen from that
 * position, and keeps both in state_ for the brain to read. While valid_ is true each is eased
 * from the last pose in state_; while it is false the shot jumps straight to its goals. Enabling
 * the shot clears valid_, so it doesn't glide in from a pose it had before it was disabled.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

namespace {
// Share of the remaining gap closed in dt, so that 99% is closed after `seconds`.
float DampFactor(float seconds, float dt) {
    if (!(seconds > 0.f)) return 1.f;
    constexpr float kLn100 = 4.6051702f;
    // With 2 seconds and a dt of 1 this is 0.9; a second such step closes 0.9 of the remaining
    // tenth, 99% in all, so for a still goal the frame rate doesn't change the pace.
    return 1.f - std::exp(-kLn100 * dt / seconds);
}
}  // namespace

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followSpace", &VirtualCamera::followSpace)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("lookDamping", &VirtualCamera::lookDamping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

void VirtualCamera::OnEnable() {
    valid_ = false;
    activation_ = CameraSystem::Instance().Add(this);
}

void VirtualCamera::OnDisable() {
    CameraSystem::Instance().Remove(this);
}

void VirtualCamera::UpdateState(float dt) {
    // Written as a negation so that a NaN dt becomes 0 too.
    if (!(dt >= 0.f)) dt = 0.f;
    Transform* self = transform();
    bool damp = valid_;

    Vector3 position = self->position();
    if (Transform* target = follow.get()) {
        Vector3 offset = followOffset;
        if (followSpace == FollowSpace::Target) {
            offset = target->rotation() * offset;
        } else if (followSpace == FollowSpace::TargetYaw) {
            Vector3 f = target->forward();
            f.y = 0.f;
            // A target facing straight up or down has no heading, so world forward stands in.
            offset =
                Quaternion::LookRotation(f.sqrMagnitude() > 0.f ? f : Vector3::forward()) * offset;
        }
        Vector3 goal = target->position() + offset;
        position =
            damp ? Vector3::LerpUnclamped(state_.position, goal, DampFactor(damping, dt)) : goal;
        self->SetPosition(position);
    }

    Quaternion rotation = self->rotation();
    if (Transform* target = lookAt.get()) {
        Vector3 dir = target->position() + lookAtOffset - position;
        // Right on top of the aimed point there is no direction to look in, so the object keeps
        // its rotation.
        if (dir.sqrMagnitude() > 1e-10f) {
            Quaternion goal = Quaternion::LookRotation(dir);
            rotation =
                damp ? Quaternion::Slerp(state_.rotation, goal, DampFactor(lookDamping, dt)) : goal;
        }
        self->SetRotation(rotation);
    }

    state_ = {position, rotation, fieldOfView};
    valid_ = true;
}
