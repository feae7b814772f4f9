#pragma once
// Sits on the main camera and shows the live shot: the enabled VirtualCamera with the highest
// priority (the most recently enabled among equals). When the live shot changes, the camera
// eases from where it was to the new shot over defaultBlend seconds; 0 cuts. With no shot
// enabled the camera stays where it is.

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

template <class T>
class TypeBuilder;

class CameraBrain : public Component {
public:
    // Editor fields.
    float defaultBlend = 2.f;  // seconds; 0 cuts
    bool ignoreTimeScale = false;

    // Raised when the live shot changes: the new one (null when none is left) and the old one.
    Event<VirtualCamera*, VirtualCamera*> onCameraActivated;

    static void Describe(TypeBuilder<CameraBrain>& t);

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of a blend, 1 at its end and when not blending (before easing).
    float blendProgress() const;

    // Picks the live shot and places the camera; the camera system calls it every frame.
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraState& s);
    CameraState CurrentPose() const;

    Ref<VirtualCamera> live_;
    bool hadLive_ = false;  // a shot was live last frame (it may be gone since)
    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_;  // followed while it lives, so a moving shot blends smoothly
    CameraState blendFromPose_;     // where the blend started, for when blendFrom_ is gone
    float blendElapsed_ = 0.f, blendDuration_ = 0.f;
};
