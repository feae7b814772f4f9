/*
 * Scales the camera's follow offset by the current form's height. Start records the authored
 * offset; each LateUpdate eases one factor towards the FactorFor result and applies it to that
 * record, so scaling never compounds.
 */
#include "game/player/FormCameraDistance.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/player/CharacterController.h"

void FormCameraDistance::Start() {
    camera_ = Ref<VirtualCamera>(GetComponent<VirtualCamera>());
    if (VirtualCamera* cam = camera_.get()) baseOffset_ = cam->followOffset;
    factor_ = 1.f;
}

float FormCameraDistance::FactorFor(float formScale) const {
    // The negated tests also catch NaN, which a plain <= 0 would let through.
    if (!(formScale > 0.f) || !(referenceScale > 0.f)) return 1.f;
    const float growth = formScale / referenceScale - 1.f;
    // Scale 1.2 against 0.6 is growth 1, so factor 1.7 at strength 0.7; scale 0.3 gives 0.65,
    // raised to 1.
    return std::clamp(1.f + strength * growth, 1.f, std::max(1.f, maxFactor));
}

void FormCameraDistance::LateUpdate() {
    VirtualCamera* cam = camera_.get();
    auto* player = characterController.get();
    if (!cam || !player) return;
    GameObject* form = player->currentInsect.get();
    if (!form) return;
    const float want = FactorFor(form->transform()->lossyScale().y);
    // Exponential easing keeps the pace independent of frame rate; negative smoothing counts as 0
    // and holds the factor.
    const float t = 1.f - std::exp(-std::max(smoothing, 0.f) * Time::deltaTime);
    factor_ += (want - factor_) * t;
    cam->followOffset = baseOffset_ * factor_;
}

void FormCameraDistance::Describe(TypeBuilder<FormCameraDistance>& t) {
    t.Field("characterController", &FormCameraDistance::characterController)
        .Field("referenceScale", &FormCameraDistance::referenceScale)
        .Field("strength", &FormCameraDistance::strength)
        .Field("maxFactor", &FormCameraDistance::maxFactor)
        .Field("smoothing", &FormCameraDistance::smoothing);
}
