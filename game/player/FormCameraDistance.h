#pragma once
// Keeps the track camera's distance in step with the insect's size: the bigger the form on
// show, the farther back and higher the camera sits, so a late form never fills the screen.

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class VirtualCamera;
template <class T>
class TypeBuilder;
namespace CharacterController3 {
class CharacterController;
}

class FormCameraDistance : public Component {
public:
    Ref<CharacterController3::CharacterController> characterController;
    float referenceScale = 0.6f;  // the form scale the camera's own offset was set for
    float strength = 0.7f;        // share of the size growth the distance follows
    float maxFactor = 2.f;
    float smoothing = 3.f;  // per second

    void Start() override;
    void LateUpdate() override;

    // The offset factor for a form of this scale.
    float FactorFor(float formScale) const;

    static void Describe(TypeBuilder<FormCameraDistance>& t);

private:
    Ref<VirtualCamera> camera_;
    Vector3 baseOffset_;
    float factor_ = 1.f;
};
