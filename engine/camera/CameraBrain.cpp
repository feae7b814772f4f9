#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/CameraSystem.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"

void CameraBrain::Describe(TypeBuilder<CameraBrain>& t) {
    t.Field("defaultBlend", &CameraBrain::defaultBlend)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void CameraBrain::OnEnable() {
    CameraSystem::Instance().Add(this);
}

void CameraBrain::OnDisable() {
    CameraSystem::Instance().Remove(this);
    // Coming back starts afresh from wherever the camera is then.
    live_.Reset();
    hadLive_ = false;
    blending_ = false;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blendDuration_ <= 0.f) return 1.f;
    return std::min(1.f, blendElapsed_ / blendDuration_);
}

CameraState CameraBrain::CurrentPose() const {
    CameraState s{transform()->position(), transform()->rotation(), 60.f};
    if (Camera* cam = GetComponent<Camera>()) s.fieldOfView = cam->fieldOfView;
    return s;
}

void CameraBrain::Apply(const CameraState& s) {
    transform()->SetPositionAndRotation(s.position, s.rotation);
    if (Camera* cam = GetComponent<Camera>()) cam->fieldOfView = s.fieldOfView;
}

void CameraBrain::Step(float dt) {
    if (!(dt >= 0.f)) dt = 0.f;
    VirtualCamera* next = CameraSystem::Instance().LiveCandidate();
    VirtualCamera* prev = live_.get();
    if (next != prev || (!next && hadLive_)) {
        if (next && hadLive_ && defaultBlend > 0.f) {
            // Blending out of a blend starts from the mixed pose the player sees, not from
            // either shot.
            blendFrom_ = blending_ ? nullptr : prev;
            blendFromPose_ = CurrentPose();
            blendElapsed_ = 0.f;
            blendDuration_ = defaultBlend;
            blending_ = true;
        } else {
            blending_ = false;
        }
        live_ = next;
        hadLive_ = next != nullptr;
        onCameraActivated.Invoke(next, prev);
        // A handler may have changed the shots; the next frame sorts that out.
        next = live_.get();
    }
    if (!next) return;
    // A shot enabled after the shots moved this frame has no pose of its own yet.
    if (!next->hasState()) next->UpdateState(0.f);

    CameraState goal = next->state();
    if (blending_) {
        blendElapsed_ += dt;
        float t = blendProgress();
        const CameraState& from = blendFrom_ ? blendFrom_->state() : blendFromPose_;
        float w = Mathf::SmoothStep(0.f, 1.f, t);
        goal = {Vector3::Lerp(from.position, goal.position, w),
                Quaternion::Slerp(from.rotation, goal.rotation, w),
                Mathf::Lerp(from.fieldOfView, goal.fieldOfView, w)};
        if (t >= 1.f) blending_ = false;
    }
    // A shake rides on the shot without moving it: next frame starts from the shot again.
    if (CameraShake* shake = GetComponent<CameraShake>(); shake && shake->enabled())
        goal.position = goal.position + shake->Advance(dt, goal.rotation * Vector3::right(),
                                                       goal.rotation * Vector3::up());
    Apply(goal);
}
